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
         nullptr},
        {"progress naming an unknown node",
         [](const std::string& d) {
             Exec(d + "/Keelstone.db", "UPDATE StoryProgress SET AppExeId = 'no.such.node'");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        StoppedGame(data.path());
        c.damage(data.path());
        e2e::RunResult r = e2e::Run(With(e2e::FastPlay(data.path()), {"--continue", "--autoplay", "first"}));
        EXPECT_EQ(r.exitCode, 1) << r.errors;
        EXPECT_NE(r.errors.find("keelstone: saved game unreadable"), std::string::npos) << r.errors;
        if (c.setAside) {
            EXPECT_TRUE(host::Storage::Exists(data.File(std::string(c.setAside) + ".broken")));
        }
        e2e::RunResult fresh = e2e::Run(
            With(e2e::FastPlay(data.path()),
                 {"--new-game", std::to_string(e2e::ShippedProfiles().front()), "--autoplay", "first"}));
        EXPECT_EQ(fresh.exitCode, 0) << fresh.errors;
    }
}

// A journal left beside the database by a crashed run must not be replayed into a new game.
TEST(DamagedSave, ANewGameDeletesAStaleJournalWithTheDatabase) {
    testing_support::TempDir data;
    StoppedGame(data.path());
    const std::string db = data.File("Keelstone.db");
    host::Storage::WriteAllBytes(db + "-journal", host::Storage::ReadAllBytes(db));
    e2e::RunResult r =
        e2e::Run(With(e2e::FastPlay(data.path()),
                      {"--new-game", std::to_string(e2e::ShippedProfiles().front()), "--autoplay", "first"}));
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    DataBank::Connection c(db);
    DataBank::Statement check = c.Prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
}
