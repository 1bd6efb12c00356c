#pragma once
#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "host/Log.h"
#include "host/Storage.h"

// Every database test runs on its own data directory with a fresh working database.
class DbTest : public ::testing::Test {
protected:
    struct UseDataDir {
        explicit UseDataDir(const testing_support::TempDir& dir) {
            host::Log::SetEchoToStderr(false);
            host::Storage::SetDataPath(dir.path());
        }
    };

    testing_support::TempDir data;
    UseDataDir use{data};
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    testing_support::LogCapture log;

    std::string WorkingUri() const { return "URI=file:" + data.path() + "/Keelstone.db"; }
};
