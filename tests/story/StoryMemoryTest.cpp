#include <gtest/gtest.h>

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
    EXPECT_TRUE(StoryMemory::Holds("trust == -1 and paid == 1 and never_set == 0"));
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
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StoryMemory::Holds("trust >>= 3"));
    int reported = 0;
    for (const std::string& line : log.Texts()) reported += line.find("\"trust >>= 3\"") != std::string::npos;
    EXPECT_EQ(reported, 1) << "one line, naming the text";
}

TEST_F(StoryMemoryTest, ChanceDrawsFromTheSeededSourceOnlyWhenItDecides) {
    auto draws = [](const std::string& condition) {
        host::Random::Seed(42);
        std::vector<bool> outcomes;
        for (int i = 0; i < 20; ++i) outcomes.push_back(StoryMemory::Holds(condition));
        return std::make_pair(outcomes, host::Random::Range(0, 1000000));
    };
    EXPECT_EQ(draws("chance 50"), draws("chance 50"));
    // Decided before the chance term: the source is never drawn.
    host::Random::Seed(42);
    const int untouched = host::Random::Range(0, 1000000);
    EXPECT_EQ(draws("members == 0 or chance 50").second, untouched);
}

}  // namespace
