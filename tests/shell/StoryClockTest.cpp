#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "database/HistoryEntity.h"
#include "database/LocalDb.h"
#include "database/StoryCalendar.h"
#include "database/StoryStep.h"
#include "host/Object.h"
#include "host/Time.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"

namespace {

using testing_support::FixtureDb;

// Profile 1 lives cluster 10 (situations 1, 2, 3 over a week of October) and then cluster 20
// (situations 4, 5 over two days of May).
class StoryClockTest : public ::testing::Test {
protected:
    testing_support::HostFixture host;
    FixtureDb db = FixtureDb::Working();

    StoryClockTest() {
        db.Exec("CREATE TABLE StoryState (Key TEXT PRIMARY KEY, Value INTEGER)");
        db.Exec("INSERT INTO StoryState VALUES ('Profile', 1)");
        db.Exec(
            "CREATE TABLE StoryProgress (Position INTEGER PRIMARY KEY, AppExeId TEXT, SitId INTEGER, "
            "ClusterId INTEGER)");
        db.Insert("Profile", {"ID", "Name", "Cluster"}, {{1, "P1", "10,20"}});
        db.Insert("Cluster", {{10, "1", "2,3", "False"}, {20, "4", "5", "False"}});
        for (int s = 1; s <= 5; ++s) db.Insert("Situation", {{s, "Text", "t" + std::to_string(s), "False"}});
        db.Insert("ClusterTime", {{10, "2026-10-13", "2026-10-19"}, {20, "2027-05-01", "2027-05-02"}});
    }

    void Done(int situation) {
        db.Exec("UPDATE Situation SET IsDone = 'True' WHERE ID = " + std::to_string(situation));
    }
    std::string At(double elapsed = 0) {
        const auto at = StoryClock::At(DataBank::StoryCalendar::Read(), elapsed);
        return at ? StoryTime::Iso(*at) : "none";
    }
};

// A week of waking hours (7:00 to 23:00) shared by three situations: each starts a third of the
// way further, and game time moves the clock a minute a second until the next one's share.
TEST_F(StoryClockTest, ClusterProgressMapsOntoItsSpan) {
    struct Case {
        std::vector<int> done;
        double elapsed;
        const char* expected;
    } cases[] = {
        {{}, 0, "2026-10-13T07:00"},
        {{}, 42, "2026-10-13T07:42"},
        {{}, 600, "2026-10-13T17:00"},
        {{}, 1e7, "2026-10-15T12:19"},  // stops short of the second situation's share
        {{1}, 0, "2026-10-15T12:20"},
        {{1, 2}, 0, "2026-10-17T17:40"},
        {{1, 2, 3}, 0, "2027-05-01T07:00"},        // the cluster's end moves on to the next cluster
        {{1, 2, 3, 4, 5}, 0, "2027-05-02T07:00"},  // the end stays with the last situation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        db.Exec("UPDATE Situation SET IsDone = 'False'");
        db.Exec("UPDATE Cluster SET IsDone = 'False'");
        for (int s : c.done) Done(s);
        if (c.done.size() >= 3) db.Exec("UPDATE Cluster SET IsDone = 'True' WHERE ID = 10");
        if (c.done.size() == 5) db.Exec("UPDATE Cluster SET IsDone = 'True' WHERE ID = 20");
        EXPECT_EQ(At(c.elapsed), c.expected);
    }
}

// A pinned situation that has started brings its day's morning, unless the clock is past it.
TEST_F(StoryClockTest, APinnedSituationMovesTheClockOnToItsDayButNeverBack) {
    Done(1);
    db.Insert("SituationTime", {{2, "2026-10-18"}, {3, "2026-10-14"}});
    EXPECT_EQ(At(), "2026-10-15T12:20") << "a pin counts only once its situation starts";
    db.Exec("INSERT INTO StoryProgress VALUES (1, 't2', 2, 10)");
    EXPECT_EQ(At(), "2026-10-18T09:00");
    EXPECT_EQ(At(30), "2026-10-18T09:30");
    db.Exec("DELETE FROM StoryProgress");
    db.Exec("INSERT INTO StoryProgress VALUES (1, 't3', 3, 10)");
    EXPECT_EQ(At(), "2026-10-15T12:20") << "an earlier pinned day leaves the clock where it is";
}

TEST_F(StoryClockTest, AProfileWithoutStoryTimeHasNoClock) {
    db.Exec("DELETE FROM ClusterTime WHERE ClusterID = 20");
    EXPECT_EQ(At(), "none") << "a profile whose clusters are not all dated keeps the phone's clock";
    db.Exec("DROP TABLE ClusterTime");
    EXPECT_EQ(At(), "none") << "a save from before story time";
}

// The rows a node writes carry the time the phone showed; a continued game starts from the newest
// of them, so the clock shows what it showed at the last story step.
TEST_F(StoryClockTest, RowsAreStampedAndAContinuedGameResumesAtTheSameTime) {
    auto* clock = host::Object::Create("Clock")->AddComponent<StoryClock>();
    ASSERT_TRUE(clock->Now());  // the status bar reads it from the scene's first frame
    host::Time::time += 100;    // a hundred seconds into the first situation
    {
        DataBank::StoryStep step;
        DataBank::LocalDb write("", false);
        write.appendTableFromBottom("TextHistory", DataBank::HistoryEntity("1", "1", "False", "Ann", "hi"));
        write.close();
        step.Commit();
    }
    EXPECT_EQ(db.Rows("SELECT HistoryTable, RowID, At FROM StoryTimes"),
              (FixtureDb::Table{{"TextHistory", "1", "2026-10-13T08:40"}}));
    EXPECT_EQ(DataBank::StoryCalendar::Stamps("TextHistory").at("1"), "2026-10-13T08:40");
    ASSERT_TRUE(clock->Now());
    EXPECT_EQ(StoryTime::StatusBar(*clock->Now()), "Tue 8:40");

    // Quit and Continue: a new scene, a new clock, the game clock from zero again.
    host::DestroyImmediate(clock->gameObject());
    host::Time::time = 0;
    auto* resumed = host::Object::Create("Clock")->AddComponent<StoryClock>();
    ASSERT_TRUE(resumed->Now());
    EXPECT_EQ(StoryTime::Iso(*resumed->Now()), "2026-10-13T08:40");
}

// A save from before stamps: its rows read without times, and the next row creates the table.
TEST_F(StoryClockTest, ASaveWithoutStampsStillReadsAndWrites) {
    db.Insert("TextHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Content"},
              {{1, 1, "False", "Ann", "old"}});
    EXPECT_TRUE(DataBank::StoryCalendar::Stamps("TextHistory").empty());
    host::Object::Create("Clock")->AddComponent<StoryClock>();
    DataBank::LocalDb write("", false);
    write.appendTableFromBottom("TextHistory", DataBank::HistoryEntity("2", "1", "False", "Ann", "new"));
    write.close();
    const auto stamps = DataBank::StoryCalendar::Stamps("TextHistory");
    EXPECT_EQ(stamps.count("1"), 0u);
    EXPECT_EQ(stamps.at("2"), "2026-10-13T07:00");
}

TEST(StoryTimeTest, WordsForDaysAndGaps) {
    const auto at = [](const char* iso) { return *StoryTime::Parse(iso); };
    EXPECT_EQ(StoryTime::StatusBar(at("2026-10-13T07:42")), "Tue 7:42");
    EXPECT_EQ(StoryTime::DayHeading(at("2026-10-14T22:05")), "Wednesday, October 14");
    EXPECT_EQ(StoryTime::ShortDate(at("2027-05-01T09:00")), "May 1");
    EXPECT_EQ(StoryTime::Span(at("2026-10-13"), at("2027-05-02")), "October to May");
    EXPECT_EQ(StoryTime::Span(at("2026-10-13"), at("2026-10-30")), "October");
    struct Gap {
        const char *from, *to, *words;
    } gaps[] = {
        {"2026-10-13T22:00", "2026-10-14T07:00", "The next day"},     // Tue → Wed
        {"2026-10-13T09:00", "2026-10-16T09:00", "Later that week"},  // Tue → Fri
        {"2026-10-16T09:00", "2026-10-19T09:00", "Days later"},       // Fri → next Mon
        {"2026-10-01T09:00", "2026-10-29T09:00", "Weeks later"},
        {"2026-10-01T09:00", "2027-01-10T09:00", "Months later"},
    };
    for (const Gap& g : gaps) EXPECT_EQ(StoryTime::Gap(at(g.from), at(g.to)), g.words) << g.from;
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-10-13T24:00", "20261013", "2026-10-1x"})
        EXPECT_FALSE(StoryTime::Parse(bad)) << bad;
}

}  // namespace
