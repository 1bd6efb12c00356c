/*
 * Sends six circle activities through the Profile, then checks the member count and the feed and
 * takes screenshots of the app and the home screen.
 */
#include "PhoneLook.h"
#include "apps/circle/TeamOperations.h"
#include "host/ui/Label.h"
#include "shell/ViewController.h"
#include "story/Profile.h"

namespace {

using testing_support::PhoneLook;

TEST_F(PhoneLook, TheCircleAfterPeopleJoinLeaveAndWrite) {
    TeamOperations* team = TeamOperations::Instance;
    ASSERT_NE(team, nullptr);
    // Each entry is member, message and change: 1 joins, -1 leaves and 0 only writes.
    const std::vector<std::vector<std::string>> activities = {
        {"Denise Park", "Denise says to call her first if your schedule ever needs to change.", "1"},
        {"Marisol Vega", "Marisol is picking Teo up on Tuesdays and Thursdays.", "1"},
        {"Hank Brody", "Hank fixed your car and says to knock for anything with an engine.", "1"},
        {"Lucía Moreno", "Lucía needs some distance after a hard week at the hospital alone.", "-1"},
        {"Inés Moreno", "Mamá says the soup is on the stove whenever you and Teo want it.", "0"},
        {"Carmen Ruiz", "Carmen says you and Teo are family now. Family gets the good dryers.", "1"},
    };
    for (const auto& a : activities) {
        Run(Profile::Instance->addTeamActivityListener(), a);
        host.runner.Frames(6);
    }
    // Four joins and one leave add three, so the circle starts with two.
    EXPECT_EQ(Profile::Instance->getNumberOfMembers(), 5);
    Open(Utility::Team);
    screen.Shot("circle.png");
    EXPECT_EQ(team->numOfMembers->text(), "5");
    // Messages count here too. A join or leave that had been dropped would be missing from the
    // feed.
    EXPECT_EQ(team->messageList.size(), 6u);
    ViewController::Instance->CloseAppWindow();
    host.runner.RunFor(1.5);
    screen.Shot("circle_home.png");
}

}  // namespace
