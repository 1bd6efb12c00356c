#include <gtest/gtest.h>

#include <algorithm>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "database/StoryStep.h"
#include "host/Random.h"
#include "story/StoryMemory.h"

namespace {

// The playthrough side of the memory: marks read back from their history, effects applied inside
// the story step, and conditions that do not read.
struct StoryMemoryTest : ::testing::Test {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    testing_support::FixtureDb working = testing_support::FixtureDb::Working();
};

TEST_F(StoryMemoryTest, EffectsSetAndAddInOrderAndWriteOnlyChanges) {
    working.Insert("MemoryHistory", {"SitID", "Name", "Value"}, {{3, "trust", 2}});
    StoryMemory::Apply({"t1",
                        7,
                        {{false, "paid", 1},
                         {true, "trust", 3},
                         {false, "paid", 1},
                         {true, "trust", 0},
                         {true, "trust", -6}}});
    EXPECT_EQ(working.Rows("SELECT SitID, Name, Value FROM MemoryHistory ORDER BY ID"),
              (testing_support::FixtureDb::Table{
                  {"3", "trust", "2"}, {"7", "paid", "1"}, {"7", "trust", "5"}, {"7", "trust", "-1"}}));
    EXPECT_TRUE(StoryMemory::Holds("trust == -1 and paid == 1 and never_set == 0", "test"));
}

TEST_F(StoryMemoryTest, ANodeRecordedFinishedOrAStepRolledBackLeavesNoMark) {
    DataBank::StoryStep::EnsureTables(*std::make_unique<DataBank::Connection>(working.path()));
    working.Exec("INSERT INTO StoryFinished (AppExeId, SitId) VALUES ('t1', 7)");
    StoryMemory::Apply({"t1", 7, {{false, "paid", 1}}});
    try {
        DataBank::StoryStep step;
        StoryMemory::Apply({"t2", 7, {{false, "paid", 2}}});
        throw std::runtime_error("the node failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(working.Value("SELECT count(*) FROM MemoryHistory"), "0");
}

TEST_F(StoryMemoryTest, AConditionThatDoesNotReadIsFalseAndReportedOnce) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StoryMemory::Holds("trust >>= 3", "test"));
    int reported = 0;
    for (const std::string& line : log.Texts()) reported += line.find("\"trust >>= 3\"") != std::string::npos;
    EXPECT_EQ(reported, 1) << "one line, naming the text";
}

TEST_F(StoryMemoryTest, AChanceIsKeptByThePlaythroughAndThePlaceItIsAsked) {
    host::Random::Seed(42);
    auto outcomes = [](const std::string& condition) {
        std::vector<bool> seen;
        for (int place = 0; place < 40; ++place)
            seen.push_back(StoryMemory::Holds(condition, "situation:" + std::to_string(place)));
        return seen;
    };
    const std::vector<bool> first = outcomes("chance 50");
    // Asked again at the same places (a resumed game): the same answers, whatever else was drawn.
    host::Random::Range(0, 1000);
    EXPECT_EQ(outcomes("chance 50"), first);
    // Both answers happen across places, and the shared source is never drawn by a chance.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
    host::Random::Seed(42);
    const int untouched = host::Random::Range(0, 1000000);
    host::Random::Seed(42);
    StoryMemory::Holds("chance 50 and chance 10", "situation:1");
    EXPECT_EQ(host::Random::Range(0, 1000000), untouched);
    // The seed is the saved game's from its first question on.
    EXPECT_EQ(working.Value("SELECT Value FROM StoryState WHERE Key = 'ChanceSeed'"), "42");
}

}  // namespace
