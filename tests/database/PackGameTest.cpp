// A game begun from a story pack, and the live preview's way of giving it a rebuilt story.
#include <gtest/gtest.h>

#include <fstream>

#include "FixtureDb.h"
#include "FolderPack.h"
#include "SmallPack.h"
#include "TestSupport.h"
#include "database/PackGame.h"
#include "database/Sqlite.h"
#include "story/PackRules.h"

namespace {

using Table = testing_support::FixtureDb::Table;

// Opens its own connection and closes it on return, so it sees what has been committed to the file
// and holds nothing open afterwards. Every cell is read as text, which is why numbers are compared
// as strings such as "100".
Table Rows(const std::string& path, const std::string& sql) {
    DataBank::Connection db(path);
    DataBank::Statement st = db.Prepare(sql);
    Table rows;
    while (st.Step()) {
        std::vector<std::string> row;
        for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Text(i));
        rows.push_back(row);
    }
    return rows;
}

// The members are built in order: working and pack take their paths from dir, so dir must stay
// above them.
struct PackGameTest : testing::Test {
    testing_support::HostFixture host;
    testing_support::TempDir dir;
    std::string working = dir.File("Keelstone.db");
    std::string pack = dir.File("small.keelstone");

    void SetUp() override { UseStoryPackRules(); }
    // Builds to the same pack path each time, so a second call replaces the story where the game's
    // origin points. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Pack(int loan) {
        testing_support::WriteSmallStory(dir.File("story"), loan);
        ASSERT_TRUE(content::BuildFolderPack(dir.File("story"), pack, "test").empty());
    }
    // The connection is a temporary that closes at the end of the statement, so no handle is open
    // when a test copies the database file.
    void Exec(const std::string& sql) { DataBank::Connection(working).Exec(sql); }
};

TEST_F(PackGameTest, ANewGameHoldsThePacksLivesAndRemembersThePack) {
    Pack(500);
    DataBank::PackGame::CreateWorkingDatabase(working, pack);
    EXPECT_EQ(Rows(working, "SELECT Name, InitialBank FROM Profile"), (Table{{"Ann Pike", "100"}}));
    const auto origin = DataBank::PackGame::StoredOrigin(working);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->path, pack);
    EXPECT_EQ(origin->title, "Small Hours");
    EXPECT_EQ(origin->contentHash.size(), 64u);
    // Nothing of the pack's own tables comes along: its pictures stay in the pack.
    EXPECT_EQ(
        Rows(working, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'Pack%' AND name != 'PackOrigin'"),
        (Table{{"0"}}));
}

TEST_F(PackGameTest, APackThatDoesNotOpenLeavesTheSavedGameAsItWas) {
    Pack(500);
    DataBank::PackGame::CreateWorkingDatabase(working, pack);
    // The file has the opening words of an SQLite header and nothing more. The stream is a
    // temporary too, so the text is on disk before the next line opens it.
    std::ofstream(dir.File("torn.keelstone")) << "SQLite format 3";
    EXPECT_THROW(DataBank::PackGame::CreateWorkingDatabase(working, dir.File("torn.keelstone")),
                 std::runtime_error);
    EXPECT_EQ(DataBank::PackGame::StoredOrigin(working)->path, pack);
    // The two side files must be gone after the failure as well, not just the saved game kept.
    EXPECT_FALSE(std::filesystem::exists(working + ".new"));
    EXPECT_FALSE(std::filesystem::exists(working + ".pack"));
}

TEST_F(PackGameTest, ARebuiltStoryKeepsWhatWasPlayedUpToTheSituationsStart) {
    Pack(500);
    DataBank::PackGame::CreateWorkingDatabase(working, pack);
    // Kept from before the rebuild, to compare with the origin at the end.
    const std::string hash = DataBank::PackGame::StoredOrigin(working)->contentHash;
    // The first situation played and paid for; the game kept as the second one began.
    Exec(
        "UPDATE Situation SET IsDone = 'True' WHERE ID = (SELECT min(ID) FROM Situation);"
        "INSERT INTO BankHistory VALUES ('1001', 'Lent to Bo', '-500', '-400');"
        "CREATE TABLE StoryProgress (Position INTEGER PRIMARY KEY, AppExeId TEXT, SitId INTEGER, "
        "ClusterId INTEGER);"
        "INSERT INTO StoryProgress (AppExeId, SitId, ClusterId) VALUES ('gone.node', 1001, 101);");
    const std::string snapshot = dir.File("snapshot.db");
    DataBank::PackGame::Snapshot(working, snapshot);
    // What the second situation did after that is not part of its start.
    Exec("INSERT INTO BankHistory VALUES ('1002', 'Rain', '-20', '-420')");
    // Puts the game back to the start of the second situation: the 'Rain' row, written after the
    // snapshot, disappears with the overwritten file.
    std::filesystem::copy_file(snapshot, working, std::filesystem::copy_options::overwrite_existing);

    Pack(300);  // the author changed the loan
    DataBank::PackGame::RefreshStory(working, pack);
    // What was played stays as it was played. The opening 100 less the old loan of 500 gives -400,
    // even though the rebuilt story now lends 300.
    EXPECT_EQ(Rows(working, "SELECT Activity, Balance FROM BankHistory"), (Table{{"Lent to Bo", "-400"}}));
    EXPECT_EQ(Rows(working, "SELECT IsDone FROM Situation ORDER BY ID"), (Table{{"True"}, {"False"}}));
    // The story's own rows do come from the new pack, so the loan message now carries -300.
    EXPECT_EQ(Rows(working, "SELECT count(*) FROM Text WHERE BankImpact = '-300'"), (Table{{"1"}}));
    // The recorded position named 'gone.node', and a refresh does not carry such positions over to
    // the rebuilt story.
    EXPECT_TRUE(Rows(working, "SELECT * FROM StoryProgress").empty());
    EXPECT_NE(DataBank::PackGame::StoredOrigin(working)->contentHash, hash);
}

}  // namespace
