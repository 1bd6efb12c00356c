#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameRun.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "host/Storage.h"

namespace {

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A game stopped in the middle of its story.
void StoppedGame(const std::string& dir) {
    e2e::RunResult r =
        e2e::Run({"--headless", "--data-dir", dir, "--assets", KEELSTONE_ASSETS_DIR, "--time-scale", "200",
                  "--new-game", std::to_string(e2e::ShippedProfiles().front()), "--autoplay", "first",
                  "--max-seconds", "900"});
    ASSERT_EQ(r.exitCode, 3) << r.errors;
}

void Exec(const std::string& db, const std::string& sql) {
    DataBank::Connection c(db);
    c.Exec(sql);
}

}  // namespace

// Each damage: the run that continues names it, exits 1 instead of waiting for ever, and the
// damaged file is set aside, never deleted. A new game then plays to its ending.
TEST(DamagedSave, AnUnplayableSavedGameIsNamedSetAsideAndANewGameStillWorks) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> damage;
        const char* setAside;  // the file expected with ".broken"
        const char* line = "keelstone: saved game unreadable";
    };
    const std::vector<Case> cases = {
        {"empty database", [](const std::string& d) { host::Storage::WriteAllText(d + "/Keelstone.db", ""); },
         "Keelstone.db"},
        {"garbage database",
         [](const std::string& d) {
             host::Storage::WriteAllText(d + "/Keelstone.db", std::string(4096, 'x'));
         },
         "Keelstone.db"},
        {"dropped table", [](const std::string& d) { Exec(d + "/Keelstone.db", "DROP TABLE Situation"); },
         "Keelstone.db"},
        {"junk in a cluster list",
         [](const std::string& d) {
             Exec(d + "/Keelstone.db", "UPDATE Profile SET Cluster = Cluster || ',x7'");
         },
         "Keelstone.db"},
        {"progress naming an unknown situation",
         [](const std::string& d) { Exec(d + "/Keelstone.db", "UPDATE StoryProgress SET SitId = 987654"); },
         nullptr, "keelstone: saved game cannot be played"},
        {"progress naming an unknown node",
         [](const std::string& d) {
             Exec(d + "/Keelstone.db", "UPDATE StoryProgress SET AppExeId = 'no.such.node'");
         },
         nullptr, "keelstone: saved game cannot be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        StoppedGame(data.path());
        c.damage(data.path());
        e2e::RunResult r = e2e::Run(With(e2e::FastPlay(data.path()), {"--continue", "--autoplay", "first"}));
        EXPECT_EQ(r.exitCode, 1) << r.errors;
        EXPECT_NE(r.errors.find(c.line), std::string::npos) << r.errors;
        if (c.setAside) {
            EXPECT_TRUE(host::Storage::Exists(data.File(std::string(c.setAside) + ".broken")));
        }
        e2e::RunResult fresh = e2e::Run(
            With(e2e::FastPlay(data.path()),
                 {"--new-game", std::to_string(e2e::ShippedProfiles().front()), "--autoplay", "first"}));
        EXPECT_EQ(fresh.exitCode, 0) << fresh.errors;
    }
}

// A journal or write-ahead log left by a crashed run must not be replayed into a new game: its
// pages belong to the old file.
TEST(DamagedSave, ANewGameDeletesAStaleJournalWithTheDatabase) {
    struct Case {
        const char* suffix;
        std::function<std::vector<uint8_t>(const std::string& db)> leftOver;
    };
    const std::vector<Case> cases = {
        {"-journal", [](const std::string& db) { return host::Storage::ReadAllBytes(db); }},
        {"-wal",
         [](const std::string& db) {
             // The log of a commit that was never copied back, left by a kill after its database
             // was deleted. Taken while its connection is open: closing the last connection copies
             // it into the database and deletes it.
             std::vector<uint8_t> log;
             {
                 DataBank::Connection c(db);
                 c.Exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
                 c.Exec(
                     "INSERT INTO BankHistory (SitID, Activity, BankImpact, Balance) VALUES "
                     "(1, 'from a crashed run', '-1', '0')");
                 log = host::Storage::ReadAllBytes(db + "-wal");
             }
             host::Storage::Delete(db);
             return log;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        testing_support::TempDir data;
        StoppedGame(data.path());
        const std::string db = data.File("Keelstone.db");
        const std::vector<uint8_t> leftOver = c.leftOver(db);
        host::Storage::WriteAllBytes(db + c.suffix, leftOver);
        e2e::RunResult r = e2e::Run(
            With(e2e::FastPlay(data.path()),
                 {"--new-game", std::to_string(e2e::ShippedProfiles().front()), "--autoplay", "first"}));
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        DataBank::Connection check(db);
        DataBank::Statement integrity = check.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(integrity.Step());
        EXPECT_EQ(integrity.Text(0), "ok");
        DataBank::Statement stale =
            check.Prepare("SELECT count(*) FROM BankHistory WHERE Activity = 'from a crashed run'");
        ASSERT_TRUE(stale.Step());
        EXPECT_EQ(stale.Int(0), 0);
    }
}
