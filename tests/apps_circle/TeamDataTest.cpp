/*
 * Checks the circle app's activity history at two levels. The first test hands lists of rows
 * straight to teamData; the others go through the listener from
 * profile->addTeamActivityListener(), where one event has to reach the TeamHistory table,
 * team->teamHistory, teamData and the team's update callbacks, or, if its arguments are bad, leave
 * the table and team->teamHistory empty.
 */
#include <memory>
#include <stdexcept>

#include "AppsDataFixture.h"

namespace {

using Table = testing_support::FixtureDb::Table;
using Names = std::vector<std::string>;

std::shared_ptr<TeamDataDesc> Row(int id, const char* member, const char* value) {
    return std::make_shared<TeamDataDesc>(id, member, value, "msg");
}

TEST_F(AppsDataTest, TeamActivitiesAreKeptOldestFirstWithoutRepeats) {
    teamData->AcquiredLatestTeamActivity({Row(3, "Bea", "-1"), Row(1, "Bea", "1"), Row(2, "Cem", "0")});
    ASSERT_EQ(teamData->GetTeamActivityCount(), 3);
    EXPECT_EQ(teamData->GetTeamActivity(0)->member, "Bea");
    EXPECT_FLOAT_EQ(teamData->GetTeamActivity(0)->value, 1.f);
    EXPECT_EQ(teamData->GetTeamActivity(2)->indexInDatabase, 3);
    EXPECT_EQ(teamData->GetTeamActivity(3), nullptr);

    // Id 2 is already held, so Cem stays and "Other" is dropped; id 0 goes in front, giving ids 0,
    // 1, 2, 3.
    teamData->AppendPreviousTeamActivity({Row(2, "Other", "5"), Row(0, "Dan", "1")});
    ASSERT_EQ(teamData->GetTeamActivityCount(), 4);
    EXPECT_EQ(teamData->GetTeamActivity(0)->member, "Dan");
    EXPECT_EQ(teamData->GetTeamActivity(2)->member, "Cem");

    // A value that does not parse must leave the four entries already held in place.
    EXPECT_THROW(teamData->AcquiredLatestTeamActivity({Row(9, "X", "many")}), std::invalid_argument);
    EXPECT_EQ(teamData->GetTeamActivityCount(), 4);
}

TEST_F(AppsDataTest, CircleActivityIsWrittenReloadedAndAnnounced) {
    int heard = 0;
    team->OnTeamMemberUpdated.push_back([&] { ++heard; });

    // Arguments run member, message, value; the query below selects Member, Value, Message.
    Run(profile->addTeamActivityListener(), {"Bea", "Bea joins you", "1"});
    Run(profile->addTeamActivityListener(), {"Ann", "Ann says hi", "0"});
    Run(profile->addTeamActivityListener(), {"Ann", "Ann leaves", "-1"});

    EXPECT_EQ(
        db.Rows("SELECT Member, Value, Message FROM TeamHistory ORDER BY rowid"),
        (Table{{"Bea", "1", "Bea joins you"}, {"Ann", "0", "Ann says hi"}, {"Ann", "-1", "Ann leaves"}}));
    EXPECT_EQ(heard, 3);
    ASSERT_EQ(team->teamHistory.size(), 3u);
    EXPECT_EQ(team->teamHistory[0].sender, "Bea");
    EXPECT_FLOAT_EQ(team->teamHistory[2].value, -1.f);
    EXPECT_EQ(teamData->GetTeamActivityCount(), 3);
    // Bea's 1 makes her a member; Ann's 0 and -1 do not add her.
    EXPECT_EQ(profile->getTeamMembers(), (Names{"Bea"}));
}

TEST_F(AppsDataTest, BadCircleArgumentsAreLoggedAndDropped) {
    struct Case {
        std::vector<std::string> arg;
        const char* line;
    };
    const Case cases[] = {
        {{"Bea", "hi"}, "length of the array not 3"},
        {{"Bea", "hi", "1", "x"}, "length of the array not 3"},
        {{"Bea", "hi", "1.5"}, "not an integer: \"1.5\""},
        {{"Bea", "hi", "one"}, "not an integer: \"one\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Two cases expect the same line, so an old entry could satisfy the next case.
        log.Clear();
        Run(profile->addTeamActivityListener(), c.arg);
        EXPECT_TRUE(log.HasError(c.line));
    }
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM TeamHistory"), "0");
    EXPECT_TRUE(team->teamHistory.empty());
}

}  // namespace
