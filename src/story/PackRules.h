#pragma once
#include <string>

#include "database/StoryPack.h"

// The story's own load-time rules, held against a pack before the game reads a row of it: every
// condition parses with the game's parser, every bank amount is one the game takes, and every
// way on leads to a node that exists without coming back round.
std::string StoryPackProblem(const database::PackStoryRows& rows);

// Hands StoryPackProblem to the pack opener; every program that opens packs calls it first.
void UseStoryPackRules();
