#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "database/StorageCheck.h"

namespace fs = std::filesystem;

namespace {

// A game in write-ahead-log mode: its own rows, its life's profile, all checkpointed.
void MakeGame(const std::string& path, int profile, const std::string& bankRow) {
    testing_support::FixtureDb game(path);
    game.Exec("PRAGMA journal_mode = WAL");
    game.Exec("CREATE TABLE StoryState (Key TEXT PRIMARY KEY, Value)");
    game.Exec("INSERT INTO StoryState VALUES ('Profile', " + std::to_string(profile) +
              "), ('ChanceSeed', 7)");
    game.Insert("BankHistory", {"Activity", "BankImpact"}, {{bankRow, "-10"}});
}

// The log a game leaves when it is killed: its last commits, not yet copied into the database.
void KilledWith(const std::string& path, const std::string& sql, const std::string& logTo) {
    DataBank::Connection db(path);
    db.Exec("PRAGMA wal_autocheckpoint = 0");
    db.Exec(sql);
    fs::copy_file(path + "-wal", logTo, fs::copy_options::overwrite_existing);
}

struct StorageCheckTest : ::testing::Test {
    testing_support::TempDir data;
    testing_support::LogCapture log;
    std::string working = data.path() + "/Keelstone.db";
    std::string BankRows() {
        DataBank::Connection game(working);
        DataBank::Statement rows = game.Prepare("SELECT group_concat(Activity, ',') FROM BankHistory");
        return rows.Step() ? rows.Text(0) : "";
    }
};

}  // namespace

// A log left from another game (a copied save, a restored backup) is set aside with one line;
// the save it lies beside plays on exactly as it was.
TEST_F(StorageCheckTest, ALogFromAnotherGameIsSetAsideAndNeverReplayed) {
    MakeGame(working, 1, "rent");
    const std::string other = data.path() + "/other.db";
    MakeGame(other, 5, "tuition");
    struct Case {
        const char* what;
        const char* lastSteps;
        const char* why;
    } cases[] = {
        {"its steps touch only history",
         "INSERT INTO BankHistory (Activity, BankImpact) VALUES ('late fee', '-25')",
         "it takes away or rewrites rows of BankHistory the database holds"},
        {"its steps touch the game's own values", "UPDATE StoryState SET Value = 8 WHERE Key = 'ChanceSeed'",
         "it changes the game's ChanceSeed from 7 to 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KilledWith(other, c.lastSteps, working + "-wal");
        log.Clear();
        EXPECT_EQ(DataBank::CheckWorkingDatabase(working), "");
        EXPECT_TRUE(fs::exists(working + "-wal.foreign"));
        EXPECT_FALSE(fs::exists(working + "-wal"));
        EXPECT_EQ(BankRows(), "rent");
        EXPECT_TRUE(log.Contains(std::string("it is not this database's own log (") + c.why + ")"))
            << testing::PrintToString(log.Texts());
    }
}

// Another database's log, of another page size, is not even tried.
TEST_F(StorageCheckTest, ALogOfAnotherPageSizeIsSetAside) {
    MakeGame(working, 1, "rent");
    const std::string other = data.path() + "/other.db";
    {
        DataBank::Connection foreign(other);
        foreign.Exec("PRAGMA page_size = 1024; PRAGMA journal_mode = WAL; CREATE TABLE T (x)");
    }
    KilledWith(other, "INSERT INTO T VALUES (1)", working + "-wal");
    EXPECT_EQ(DataBank::CheckWorkingDatabase(working), "");
    EXPECT_EQ(BankRows(), "rent");
    EXPECT_TRUE(log.Contains("(its pages are 1024 bytes, the database's 4096)"));
}

// The game's own log after a kill holds committed steps: they are kept and read.
TEST_F(StorageCheckTest, TheGamesOwnLogAfterAKillIsReplayed) {
    MakeGame(working, 1, "rent");
    const std::string own = data.path() + "/own-wal";
    KilledWith(working, "INSERT INTO BankHistory (Activity, BankImpact) VALUES ('groceries', '-40')", own);
    // The kill: the database as it was before the checkpoint at close, and the log beside it.
    fs::remove(working + "-wal");
    {
        DataBank::Connection game(working);
        game.Exec("DELETE FROM BankHistory WHERE Activity = 'groceries'");
    }
    fs::copy_file(own, working + "-wal");
    EXPECT_EQ(DataBank::CheckWorkingDatabase(working), "");
    EXPECT_FALSE(fs::exists(working + "-wal.foreign"));
    EXPECT_EQ(BankRows(), "rent,groceries");
}
