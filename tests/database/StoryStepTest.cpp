#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "database/StorageTrouble.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"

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
