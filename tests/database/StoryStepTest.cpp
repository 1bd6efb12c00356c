#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "database/LocalDb.h"
#include "database/StorageCheck.h"
#include "database/StorageTrouble.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "host/Storage.h"

using DataBank::StorageTrouble;
using DataBank::StoryStep;
namespace Record = DataBank::StoryRecord;

class StoryStepTest : public ::testing::Test {
protected:
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    StoryStepTest() { StorageTrouble::ResetForTest(); }
    ~StoryStepTest() override {
        StoryStep::DiscardUnsaved();
        StoryStep::failCommitsForTest = 0;
        StorageTrouble::ResetForTest();
    }
};

TEST_F(StoryStepTest, NestedStepsCommitTogetherAndAnErrorRollsAllBack) {
    {
        StoryStep outer;
        Record::SetValue("Profile", 2);
        {
            StoryStep inner;
            Record::MarkFinished("t1", 3);
            inner.Commit();
        }
        // Not yet durable: nothing outside the step sees it.
        EXPECT_EQ(db.Value("SELECT count(*) FROM sqlite_master WHERE name = 'StoryFinished'"), "0");
        outer.Commit();
    }
    EXPECT_EQ(Record::GetValue("Profile"), 2);
    EXPECT_TRUE(Record::IsFinished("t1", 3));
    try {
        StoryStep step;
        Record::SetValue("Ended", 1);
        throw std::runtime_error("a listener failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Record::GetValue("Ended"));
}

// A full disk: the step's writes wait, later steps line up behind them, nothing is lost, and
// the failure is logged once however often it repeats.
TEST_F(StoryStepTest, WritesThatCannotBeCommittedAreKeptAndRetriedInOrder) {
    testing_support::LogCapture log;
    StoryStep::failCommitsForTest = 3;
    {
        StoryStep step;
        Record::SetValue("Profile", 4);
        step.Commit();
    }
    EXPECT_TRUE(StoryStep::HasUnsaved());
    EXPECT_TRUE(StorageTrouble::Active());
    EXPECT_FALSE(StorageTrouble::Fatal());
    {
        StoryStep step;
        Record::SetValue("Profile", 5);
        step.Commit();
    }
    EXPECT_FALSE(StoryStep::RetryUnsaved());
    EXPECT_FALSE(StoryStep::RetryUnsaved());
    EXPECT_FALSE(Record::GetValue("Profile"));
    EXPECT_TRUE(StoryStep::RetryUnsaved());
    EXPECT_EQ(Record::GetValue("Profile"), 5);  // both steps, in their order
    EXPECT_FALSE(StorageTrouble::Active());
    int lines = 0;
    for (const std::string& line : log.Texts())
        if (line.find("saved game cannot be written") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// A step commits through the working database's write-ahead log; the profile copy, only read,
// keeps its rollback journal. A database set aside after a kill takes its log along, so the kept
// copy still holds every committed step and no log is left for the next database at that name.
TEST_F(StoryStepTest, StepsCommitThroughTheLogThatASetAsideDatabaseTakesAlong) {
    testing_support::FixtureDb profiles = testing_support::FixtureDb::ProfileCopy();
    {
        DataBank::LocalDb read("", true);
        read.getAllProfile().Close();
        read.close();
    }
    {
        StoryStep step;
        Record::SetValue("Profile", 6);
        step.Commit();
    }
    // Asked on connections of their own: an open one learns of the change at its next read only.
    for (auto [path, mode] : {std::pair{db.path(), "wal"}, std::pair{profiles.path(), "delete"}}) {
        DataBank::Connection fresh(path);
        DataBank::Statement journal = fresh.Prepare("PRAGMA journal_mode");
        ASSERT_TRUE(journal.Step());
        EXPECT_EQ(journal.Text(0), mode) << path;
    }

    // The files as a kill leaves them: the step's pages still in the log (connections are open).
    testing_support::TempDir killed;
    const std::string path = killed.File("Keelstone.db");
    for (const char* suffix : {"", "-wal"})
        host::Storage::WriteAllBytes(path + suffix, host::Storage::ReadAllBytes(db.path() + suffix));
    DataBank::SetAside(path);
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(host::Storage::Exists(path + suffix)) << suffix;
    DataBank::Connection kept(path + ".broken");
    DataBank::Statement profile = kept.Prepare("SELECT Value FROM StoryState WHERE Key = 'Profile'");
    ASSERT_TRUE(profile.Step());
    EXPECT_EQ(profile.Int(0), 6);
}
