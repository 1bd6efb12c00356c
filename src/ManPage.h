#pragma once
#include <CLI/CLI.hpp>

#include <string>

// The manual page keelstone(6), written from the same option table that --help prints, so the
// two cannot disagree.
std::string ManPage(const CLI::App& app, const std::string& version);
