#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamOperations.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/CircleAppLayout.h"
#include "shell/Transcript.h"
#include "story/AppCallbackEvent.h"
#include "story/DbBehaviourModule.h"
#include "story/Profile.h"

namespace {

using Lines = std::vector<std::string>;

// The circle app's real scene over a profile whose circle starts with the given members.
class CircleAppTest : public testing::Test {
protected:
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    TeamAppController* app = nullptr;
    TeamOperations* team = nullptr;
    Profile* profile = nullptr;
    testing_support::LogCapture log;

    void Boot(const std::string& initialMembers) {
        host::Object* play = host::Object::Create("Play");
        play->AddComponent<DbBehaviourModule>();
        profile = play->AddComponent<Profile>();
        db.Insert("Profile", {"ID", "InitialBank", "TeamMember", "Cluster"}, {{1, "0", initialMembers, "1"}});
        host::Prefs::SetInt("Profile", 1);
        profile->Init();
        RegisterCircleAppScene();
        host::SceneManager::BuildNow("CircleApp", true);
        host.runner.Frame();
        app = TeamAppController::Instance;
        team = TeamOperations::Instance;
        ASSERT_TRUE(app && team);
    }

    void Activity(const std::string& member, const std::string& message, const std::string& value) {
        AppCallbackEvent event;
        event.AddListener(profile->addTeamActivityListener(),
                          std::vector<std::string>{member, message, value});
        event.Invoke();
    }

    std::string MemberLine() const { return team->members->text(); }
    std::string Count() const { return team->numOfMembers->text(); }
    // The feed, top first, as "Sender: message".
    Lines Feed() const {
        Lines lines;
        for (host::Object* entry : team->messageList) {
            host::Object* body = entry->GetChild(0);
            lines.push_back(body->Find("SenderAndTime/Sender")->GetComponent<host::Label>()->text() + ": " +
                            body->Find("Message")->GetComponent<host::Label>()->text());
        }
        return lines;
    }
    host::Object* FeedRow(size_t i) const { return team->messageList.at(i); }
};

TEST_F(CircleAppTest, MembersFollowJoinsAndLeavesAndTheFeedListsEveryActivityNewestFirst) {
    Boot("Ann,Bea");
    std::vector<nlohmann::json> lines;
    int sink = Transcript::AddSink([&](const nlohmann::json& line) {
        if (line["event"] == "circle") lines.push_back(line);
    });
    Activity("Cem", "Cem is in", "1");
    Transcript::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["member"], "Cem");
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_EQ(lines[0]["message"], "Cem is in");
    // A join of someone already in, or a leave of someone not in, changes nothing: no row, no
    // feed entry, no banner, one line in the log.
    Activity("Cem", "Cem again", "2");
    Activity("Ann", "Ann says hi", "0");  // a message only
    Activity("Cem", "Cem steps back", "-1");
    Activity("Dan", "Dan was never here", "-1");
    app->OnShowBeforeTransition();
    EXPECT_EQ(log.Count("Cem is in the circle already; the join is dropped"), 1);
    EXPECT_EQ(log.Count("Dan is not in the circle; the leave is dropped"), 1);
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM TeamHistory"), "3");

    EXPECT_EQ(MemberLine(), "Ann, Bea");
    EXPECT_EQ(Count(), "2");
    // A leave reads as one and shows its own face.
    EXPECT_EQ(Feed(), (Lines{"Cem left: Cem steps back", "Ann: Ann says hi", "Cem joined: Cem is in"}));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(FeedRow(i)->Find("Avatar/Left")->activeSelf(), i < 1) << i;

    // While the app is open an activity redraws at once; a message changes neither line nor count.
    app->SetIsShowBeforeTransition(true);
    Activity("Bea", "Bea checks in", "0");
    EXPECT_EQ(MemberLine(), "Ann, Bea");
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(Feed().front(), "Bea: Bea checks in");
    EXPECT_EQ(Feed().size(), 4u);
}

TEST_F(CircleAppTest, WithNoMembersLeftTheLineIsEmptyAndTheCountIsZero) {
    Boot("Ann");
    app->OnShowBeforeTransition();
    EXPECT_EQ(MemberLine(), "Ann");
    EXPECT_EQ(Count(), "1");
    EXPECT_TRUE(Feed().empty());
    host::Object* note = team->messageContainer->gameObject()->FindChild("EmptyNote");
    ASSERT_NE(note, nullptr);
    host.runner.Frame();
    EXPECT_TRUE(note->activeSelf());  // an empty feed says so
    Activity("Ann", "Ann leaves", "-1");
    app->OnShowBeforeTransition();
    host.runner.Frame();
    EXPECT_FALSE(note->activeSelf());
    EXPECT_EQ(MemberLine(), "");
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(Feed(), (Lines{"Ann left: Ann leaves"}));
}

// Every change raises a banner numbered by the app; the same count feeds the icon's badge.
TEST_F(CircleAppTest, TheIconCountsChangesSinceTheAppWasLastOpenedButNotThoseSeenInIt) {
    Boot("Ann");
    EXPECT_EQ(app->NextNotificationId(), "0");
    EXPECT_EQ(app->NextNotificationId(), "1");
    EXPECT_EQ(app->UnreadCount(), 2);
    app->OnShowBeforeTransition();
    app->SetIsShowBeforeTransition(true);
    EXPECT_EQ(app->UnreadCount(), 0);
    EXPECT_EQ(app->NextNotificationId(), "0");  // seen as it lands
    app->SetIsShowBeforeTransition(false);
    EXPECT_EQ(app->UnreadCount(), 0);
    app->NextNotificationId();
    EXPECT_EQ(app->UnreadCount(), 1);
}

}  // namespace
