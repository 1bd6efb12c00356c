/*
 * Checks how the list of unfinished nodes is kept as a compact JSON file and as rows of
 * StoryProgress. Init reads the saved list and has to run first; after that, registering a node
 * adds an entry and finishing one removes it, and both write the file again. The tests compare the
 * file's exact text, so a change of key order or spacing makes them fail. Others plant a file
 * before Init to see how saved, damaged or unwanted progress is taken up.
 */
#include "StoryFixture.h"

namespace {

using Saved = StateLoadingModule::SerializedAppExe;

struct StateLoadingTest : StoryTest {
    // Fills just the three values that are saved for a node. No database row stands behind it, so
    // these tests need no situations or clusters.
    std::shared_ptr<TextMsgObj> Node(const std::string& id, int sit, int cluster) {
        auto node = std::make_shared<TextMsgObj>();
        node->AppExe_Id = id;
        node->Situation_Id = sit;
        node->Cluster_Id = cluster;
        return node;
    }
    // Runs FinishCurrentState for `node` the way a callback does.
    void Finish(const std::shared_ptr<AppExecution>& node) {
        AppCallbackEvent event;
        event.AddListener(progress->FinishCurrentStateListener(), StateLoadingModule::FinishArg(node));
        event.Invoke();
    }
    void WriteFile(const std::string& text) {
        host::Storage::WriteAllText(StateLoadingModule::FilePath(), text);
    }
};

TEST_F(StateLoadingTest, EveryChangeRewritesTheFileInItsCompactLayout) {
    progress->Init();
    EXPECT_FALSE(host::Storage::Exists(StateLoadingModule::FilePath()))
        << "nothing is written before a change";

    auto t1 = Node("t1", 3, 1);
    progress->RegisterToCurrentState(*t1);
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");

    // Registering a listed id changes nothing but still writes (a resumed node).
    host::Storage::Delete(StateLoadingModule::FilePath());
    // The id alone decides whether a node is already listed: the 9s are dropped and the stored 3
    // and 1 stay. Deleting the file first proves that this call wrote it, since the expected text
    // equals the old one.
    progress->RegisterToCurrentState(*Node("t1", 9, 9));
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");

    // Finishing an unlisted node changes nothing but still writes.
    host::Storage::Delete(StateLoadingModule::FilePath());
    Finish(Node("x", 0, 0));
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");

    // Removing the last entry leaves a file with an empty array; the file itself is not deleted.
    Finish(t1);
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[]})");
}

TEST_F(StateLoadingTest, ANodeLetGoBeforeItsCallbackRunsStillLeavesTheFile) {
    progress->Init();
    auto node = Node("t1", 3, 1);
    progress->RegisterToCurrentState(*node);
    AppCallbackEvent event;
    event.AddListener(progress->FinishCurrentStateListener(), StateLoadingModule::FinishArg(node));
    // FinishArg was built while the node was still held here, so the argument must keep what it
    // needs to find the entry without help from the caller.
    node.reset();  // the app dropped it from its queue first, as the messenger does
    event.Invoke();
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[]})");
}

TEST_F(StateLoadingTest, TextIsWrittenAsUtf8WithoutEscapingOrByteOrderMark) {
    progress->Init();
    progress->RegisterToCurrentState(*Node("caf\xc3\xa9 \"1\"", -1, -1));
    EXPECT_EQ(ProgressFile(),
              "{\"AppExeIdList\":[{\"AppExeId\":\"caf\xc3\xa9 \\\"1\\\"\",\"SitId\":-1,\"ClusterId\":-1}]}");
}

TEST_F(StateLoadingTest, ReadsSavedEntriesInOrderWithDefaultsForMissingKeys) {
    struct Case {
        const char* file;
        std::vector<Saved> expected;
    };
    // Missing numbers read as 0, so {"SitId":3} gets cluster 0, and unknown keys such as "Extra"
    // and "Other" are skipped. An object without the list counts as valid and gives no entries.
    const Case cases[] = {
        {R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1},{"AppExeId":"m4","SitId":7,"ClusterId":2}]})",
         {{"t1", 3, 1}, {"m4", 7, 2}}},
        {R"({"AppExeIdList":[{"SitId":3},{"AppExeId":"t2","Extra":true}],"Other":1})",
         {{"", 3, 0}, {"t2", 0, 0}}},
        {R"({})", {}},
        {R"({"AppExeIdList":[]})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(c.file);
        // Init runs again on the same module for each case, so it must replace the list it holds.
        // If entries carried over, t1 and m4 would turn up in the second case.
        progress->Init();
        EXPECT_TRUE(progress->StateLoaded());
        EXPECT_EQ(progress->GetUnFinishedAppExeIds(), c.expected);
    }
}

TEST_F(StateLoadingTest, AnUnreadableFileIsSetAsideAndTheGameStartsWithoutProgress) {
    // Besides broken syntax, this covers valid JSON that does not fit: an array at the top, text
    // where a number belongs, 1e20, and -2147483649, which is one below the smallest 32-bit int.
    for (const char* damaged :
         {"", "{\"AppExeIdList\":[{\"AppExeId\":\"t1\"", "[1,2]", R"({"AppExeIdList":[{"SitId":"x"}]})",
          R"({"AppExeIdList":[{"SitId":1e20}]})", R"({"AppExeIdList":[{"ClusterId":-2147483649}]})"}) {
        SCOPED_TRACE(damaged);
        log.Clear();
        // Removes the copy left by the previous round, so that finding one below proves this round
        // made it.
        host::Storage::Delete(StateLoadingModule::BrokenFilePath());
        WriteFile(damaged);
        progress->Init();
        EXPECT_TRUE(progress->GetUnFinishedAppExeIds().empty());
        EXPECT_FALSE(host::Storage::Exists(StateLoadingModule::FilePath()));
        ASSERT_TRUE(host::Storage::Exists(StateLoadingModule::BrokenFilePath()));
        EXPECT_EQ(host::Storage::ReadAllText(StateLoadingModule::BrokenFilePath()), damaged);
        EXPECT_TRUE(log.Contains("set aside as StateLoading.json.broken"));
    }
}

TEST_F(StateLoadingTest, StartFromBeginDeletesTheSavedFile) {
    WriteFile(R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");
    // Must be set before Init, which acts on it. The planted file is well formed, so the empty
    // list comes from this flag and not from damage.
    progress->m_startFromBegin = true;
    progress->Init();
    EXPECT_TRUE(progress->GetUnFinishedAppExeIds().empty());
    EXPECT_FALSE(host::Storage::Exists(StateLoadingModule::FilePath()));
}

TEST_F(StateLoadingTest, AFileThatCannotBeWrittenLeavesTheOldOneAndTheDatabaseHoldsTheList) {
    progress->Init();
    progress->RegisterToCurrentState(*Node("t1", 3, 1));
    // Makes the write fail before the new file takes the old one's place. Registering t2 must
    // still return normally, with the row stored. The switch is shared state and has to be off
    // again before the second Init, which writes the file.
    host::Storage::failBeforeRenameForTest = true;
    progress->RegisterToCurrentState(*Node("t2", 3, 1));
    host::Storage::failBeforeRenameForTest = false;
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");
    EXPECT_EQ(db.Rows("SELECT AppExeId, SitId, ClusterId FROM StoryProgress ORDER BY Position"),
              (testing_support::FixtureDb::Table{{"t1", "3", "1"}, {"t2", "3", "1"}}));
    // The next start trusts the database and mends the file.
    progress->Init();
    // The file lists one node and the table two, so a count of 2 shows which source wins.
    EXPECT_EQ(progress->GetUnFinishedAppExeIds().size(), 2u);
    EXPECT_EQ(
        ProgressFile(),
        R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1},{"AppExeId":"t2","SitId":3,"ClusterId":1}]})");
}

TEST_F(StateLoadingTest, ProgressIsNeverWrittenBeforeTheSavedFileWasRead) {
    WriteFile(R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");
    // Init is left out on purpose. Without the throw, a list holding just t9 would overwrite the
    // saved t1.
    EXPECT_ANY_THROW(progress->RegisterToCurrentState(*Node("t9", 1, 1)));
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");
}

}  // namespace
