/*
 * Plays the first conversation of a new game, from the home page to the player's reply. The
 * fixture sets the prefs, registers the scenes and builds the home page; the test then alternates
 * between waiting for a state and tapping what a player would tap. Each wait has a limit, and
 * asserts guard the steps that the later ones build on. At the end the reply is checked on screen
 * and against the stored history.
 */
#include <gtest/gtest.h>

#include <string>

#include "Screen.h"
#include "TestSupport.h"
#include "apps/text/ContactControl.h"
#include "apps/text/ContactsController.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Label.h"
#include "layouts/HomePageLayout.h"
#include "layouts/TextAppLayout.h"
#include "shell/AppSceneLoader.h"

namespace {

// The whole phone with the shipped stories: the first text of a new game, read as a player would.
struct PhoneTest : testing::Test {
    // Declared before screen, so it is constructed first and destroyed last.
    testing_support::HostFixture host;
    testing_support::Screen screen;

    void SetUp() override {
        host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
        // Both prefs are set before BuildNow, so anything the scene reads while it is built finds
        // them.
        host::Prefs::SetInt("Profile", 1);
        host::Prefs::SetInt("Ended", 0);
        screen.Install();
        RegisterHomePageScene();
        RegisterTextAppScene();
        host::SceneManager::BuildNow(kHomePageScene, false);
    }
    // Can be null early on, which is why the first wait tests App() before using it.
    TextAppController* App() const { return TextAppController::Instance; }
};

TEST_F(PhoneTest, TheFirstTextOfANewGameArrivesAndPlaysInTheMessenger) {
    ASSERT_TRUE(host.runner.RunUntil(
        [&] { return App() && !App()->TextMsgObjManager->GetSpeakerList().empty(); }, 60));
    const std::string contact = App()->TextMsgObjManager->GetSpeakerList()[0];
    host.runner.RunFor(1);
    screen.Shot("phone_banner.png");
    ASSERT_TRUE(host::Input::TapObject("Phone/Apps/Messages/Icon"));
    host.runner.RunUntil([&] { return App()->IsShow(); }, 5);
    screen.Shot("phone_contacts.png");
    ASSERT_FALSE(App()->TextViewController->ContactsController->m_contactsList.empty());
    ASSERT_TRUE(
        host::Input::Tap(App()->TextViewController->ContactsController->m_contactsList[0]->gameObject()));
    host.runner.RunFor(0.5);
    EXPECT_EQ(App()->TextProg()->CurrentSpeaker, contact);
    host.runner.RunUntil([&] { return App()->TextProg()->IsShow && App()->TextProg()->needDecisionMaking; },
                         60);
    host.runner.RunFor(1);
    screen.Shot("phone_conversation.png");
    TextProgression* prog = App()->TextProg();
    ASSERT_FALSE(prog->choiceText1->text().empty());
    // A copy, so the bubble is later compared with the words offered, whatever the label holds
    // after the tap.
    const std::string reply = prog->choiceText1->text();
    // The count before the reply is also the index of the next bubble: with 3 shown, the reply
    // lands at index 3.
    const size_t shown = prog->textVisualizer->BubbleList.size();
    ASSERT_TRUE(host::Input::TapObject("Phone/AppWindow/Content/TextAppUI/ConversationPage/Choices/Choice1"));
    // The chosen line becomes the player's message on the right, and the asked node is history.
    host.runner.RunUntil([&] { return prog->textVisualizer->BubbleList.size() > shown && !prog->bubble; },
                         10);
    host::Object* mine = prog->textVisualizer->BubbleList.at(shown).object;
    EXPECT_EQ(mine->GetChild(7)->GetComponent<host::Label>()->text(), reply);
    EXPECT_TRUE(mine->GetComponent<TextMessageController>()->fromPlayer);
    App()->RequestMessagesBySenders({contact});
    // The reply has its bubble but isn't in the stored count yet: 3 bubbles before the tap means 3
    // messages here.
    EXPECT_EQ(App()->TextDataManager->GetMessageCount(contact), int(shown));
}

}  // namespace
