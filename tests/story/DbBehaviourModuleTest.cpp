/*
 * Checks the queries and updates of DbBehaviourModule and the start-up that provides its working
 * database. The LoaderTest cases insert rows into a fixture database and call the loader directly.
 * The DatabaseStartupTest cases instead place a shipped database in a temporary assets folder,
 * build a Scene and run frames, then judge the outcome from the log, the working file and the
 * balance the profile has read. Different opening balances reveal which of the two databases was
 * used.
 */
#include <stdexcept>

#include "LoaderFixture.h"
#include "database/Sqlite.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "story/Initializer.h"
#include "story/Profile.h"

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

void AddProfile(testing_support::FixtureDb& db, int id, const char* bank, const char* members,
                const char* clusters) {
    db.Insert("Profile", {"ID", "Name", "InitialBank", "TeamMember", "Cluster"},
              {{id, "P", bank, members, clusters}});
}

TEST_F(LoaderTest, InitialBalanceIsTheLastParsedValueAndFailuresAreLogged) {
    AddProfile(db, 1, "250", "", "1");
    AddProfile(db, 2, "abc", "", "1");
    AddProfile(db, 3, "100", "", "1");
    AddProfile(db, 3, "oops", "", "1");  // parsed after a good value: the good one stays
    EXPECT_EQ(loader->RequestInitialBankBalance(1), 250);
    EXPECT_FALSE(log.Has("Database Exception"));
    // An unknown profile gives 0 without a log entry, whereas the unparsable "abc" gives 0 and
    // logs one. That is why the count is 1 after both calls.
    EXPECT_EQ(loader->RequestInitialBankBalance(9), 0);
    EXPECT_EQ(loader->RequestInitialBankBalance(2), 0);
    EXPECT_EQ(log.Count("Database Exception"), 1);
    EXPECT_EQ(loader->RequestInitialBankBalance(3), 100);
    EXPECT_EQ(log.Count("Database Exception"), 2);
    // Every read closes its connection, also after a failure.
    EXPECT_EQ(log.Count("DB Close: URI=file:" + host::Storage::DataPath() + "/Keelstone.db"), 4);
}

TEST_F(LoaderTest, TeamMembersAreSplitAtCommasUntrimmed) {
    AddProfile(db, 1, "0", "Ann, Bea,Cem", "1");
    AddProfile(db, 2, "0", "", "1");
    EXPECT_EQ(loader->RequestTeamMember(1), (Strings{"Ann", " Bea", "Cem"}));
    // An empty text still splits into one empty name; only a profile with no row gives an empty
    // list.
    EXPECT_EQ(loader->RequestTeamMember(2), (Strings{""}));
    EXPECT_EQ(loader->RequestTeamMember(3), Strings{});
}

TEST_F(LoaderTest, ClusterListKeepsStoredOrderAndRefusesNonIntegers) {
    AddProfile(db, 1, "0", "", "4, 2 ,9");
    AddProfile(db, 2, "0", "", "4,x");
    // Unlike member names, numbers may have spaces around them. An entry that is no number makes
    // the whole request throw instead of being skipped.
    EXPECT_EQ(loader->RequestClusterList(1), (Ints{4, 2, 9}));
    EXPECT_EQ(loader->RequestClusterList(3), Ints{});
    EXPECT_THROW(loader->RequestClusterList(2), std::invalid_argument);
}

TEST_F(LoaderTest, OpenSituationsOfAClusterStartWithTheSocialImpactOne) {
    // Cluster 1 has situation 5 in its social impact column and 6, 7 and 8 in its list. Situation
    // 6 is already done, which leaves 5, 7 and 8.
    db.Insert("Cluster", {{1, "5", "6,7,8", "False"}, {2, "10", "11", "False"}});
    db.Insert("Situation", {{5, "Text", "a", "False"},
                            {6, "Text", "b", "True"},
                            {7, "Text", "c", "False"},
                            {8, "Text", "d", "False"},
                            {10, "Text", "e", "True"},
                            {11, "Text", "f", "True"}});
    EXPECT_EQ(loader->RequestSituationFromCluster(1), (Ints{5, 7, 8}));
    // A cluster whose situations are all done and a cluster that does not exist both give an empty
    // list, so callers cannot tell them apart by this result.
    EXPECT_EQ(loader->RequestSituationFromCluster(2), Ints{});
    EXPECT_EQ(loader->RequestSituationFromCluster(3), Ints{});

    loader->MarkSitFinish(5);
    EXPECT_EQ(loader->RequestSituationFromCluster(1), (Ints{7, 8}));
    loader->MarkClusterFinish(2);
    EXPECT_EQ(db.Rows("SELECT ID, IsDone FROM Cluster ORDER BY ID"),
              (testing_support::FixtureDb::Table{{"1", "False"}, {"2", "True"}}));
    EXPECT_EQ(db.Value("SELECT IsDone FROM Situation WHERE ID = 5"), "True");
}

// The play scene's start-up: the shipped database comes from the assets folder.
class DatabaseStartupTest : public ::testing::Test {
protected:
    testing_support::HostFixture host;
    testing_support::TempDir assets;
    testing_support::LogCapture log;
    // Members are initialised in declaration order, so host and assets must stay above the two
    // paths built from them.
    std::string working = host.data.File("Keelstone.db");
    std::string shipped = assets.File("Keelstone_db_v1.db");

    DatabaseStartupTest() {
        host::Storage::SetAppDataPath(assets.path());
        // Local to the constructor, so this handle on the shipped file is gone before a test
        // starts the scene.
        testing_support::FixtureDb content(shipped);
        AddProfile(content, 1, "321", "Ann", "1");
        host::Prefs::SetInt("Profile", 1);
    }
    // The path is set through a static call and would otherwise outlive the test, still naming its
    // temporary folder.
    ~DatabaseStartupTest() override { host::Storage::SetAppDataPath(host::Storage::DefaultAppDataPath()); }

    // The initialisers run from top to bottom, so root exists before the components are added to
    // it. The start-up work happens in later frames, which lets a test set m_startFromBegin
    // between building the Scene and running them.
    struct Scene {
        host::Object* root = host::Object::Create("Play");
        StateLoadingModule* progress = root->AddComponent<StateLoadingModule>();
        Profile* profile = root->AddComponent<Profile>();
        Initializer* initializer = root->AddComponent<Initializer>();
        DbBehaviourModule* loader = root->AddComponent<DbBehaviourModule>();
    };

    // The lines of the start-up routine, in order.
    Strings StartupLines() const {
        Strings out;
        bool started = false;
        for (const std::string& line : log.Texts()) {
            if (line == "Start Loading") started = true;
            // rfind with position 0 is a prefix test. The first connection line after the start
            // ends the excerpt, which keeps later queries out of the comparison.
            if (started && line.rfind("db_connection_string", 0) == 0) break;
            if (started) out.push_back(line);
        }
        return out;
    }
};

TEST_F(DatabaseStartupTest, FirstStartWritesTheWorkingDatabaseBeforeInitialising) {
    Scene scene;
    scene.progress->m_startFromBegin = false;
    host.runner.Frames(3);
    ASSERT_TRUE(host::Storage::Exists(working));
    // A copy of the shipped content (the initialiser then adds its own bookkeeping tables).
    auto profiles = [](const std::string& path) {
        DataBank::Connection db(path);
        DataBank::Statement rows = db.Prepare("SELECT ID, InitialBank, TeamMember, Cluster FROM Profile");
        Strings out;
        while (rows.Step()) out.push_back(rows.Text(0) + rows.Text(1) + rows.Text(2) + rows.Text(3));
        return out;
    };
    EXPECT_EQ(profiles(working), profiles(shipped));
    const std::string size = std::to_string(host::Storage::ReadAllBytes(shipped).size());
    EXPECT_EQ(StartupLines(), (Strings{"Start Loading", "", "Loaded DB: " + size,
                                       "File does not exist, write keelstone.db"}));
    EXPECT_FLOAT_EQ(scene.profile->defaultBankAmt(), 32100);  // read from the fresh copy
}

TEST_F(DatabaseStartupTest, LaterStartsKeepTheWorkingDatabaseUnlessStartingFromTheBeginning) {
    {
        // Closed at the end of its block, before the scene opens the same file. Its 999 differs
        // from the shipped 321, so the balance shows which file was read.
        testing_support::FixtureDb played(working);
        AddProfile(played, 1, "999", "Ann", "1");
    }
    {
        Scene scene;
        host.runner.Frames(3);
        EXPECT_TRUE(log.Has("File Exists _ keelstone.db"));
        EXPECT_FLOAT_EQ(scene.profile->defaultBankAmt(), 99900);
        // Removes the first set of modules before a second is built; clearing the log then ensures
        // that the next message comes from the second start.
        host::DestroyImmediate(scene.root);
    }
    log.Clear();
    Scene fresh;
    fresh.progress->m_startFromBegin = true;
    host.runner.Frames(3);
    EXPECT_TRUE(log.Has("File does not exist, write keelstone.db"));
    EXPECT_FLOAT_EQ(fresh.profile->defaultBankAmt(), 32100);
}

TEST_F(DatabaseStartupTest, AFailedAssetReadLeavesNoWorkingDatabaseBehind) {
    host::Storage::Delete(shipped);
    Scene scene;
    host.runner.Frames(3);
    EXPECT_TRUE(log.HasError("File not found: " + shipped));
    EXPECT_TRUE(log.Has("Loaded DB: 0"));
    EXPECT_TRUE(log.HasError("Keelstone.db not written: the shipped database could not be read"));
    // An existing working file is kept by later starts, so an empty one left here would block the
    // copy next time.
    EXPECT_FALSE(host::Storage::Exists(working));
    EXPECT_FALSE(scene.profile->Initialized());
}

}  // namespace
