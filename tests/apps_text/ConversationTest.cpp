#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <typeinfo>

#include "TextAppFixture.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextLinkClick.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "host/input/EventSystem.h"
#include "host/input/Input.h"
#include "host/ui/Accessible.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "notifications/NotificationShade.h"
#include "notifications/NotificationView.h"
#include "shell/StoryClock.h"
#include "shell/UnreadBadge.h"

namespace {

using Lines = std::vector<std::string>;

struct ConversationTest : TextAppFixture {
    // When things happened, sampled every frame while running.
    struct Timeline {
        double indicatorShown = -1, indicatorFull = -1, indicatorFading = -1, bubbleAdded = -1;
    };
    // Runs until the conversation has `count` bubbles placed, noting when the indicator moved.
    Timeline RunToBubble(size_t count, double limit = 30) {
        Timeline t;
        bool wasFull = false;
        RunUntil(
            [&] {
                const float a = IndicatorAlpha();
                if (a > 0 && t.indicatorShown < 0) t.indicatorShown = Now();
                if (a >= 1 && t.indicatorFull < 0) t.indicatorFull = Now();
                if (wasFull && a < 1 && t.indicatorFading < 0) t.indicatorFading = Now();
                wasFull = a >= 1;
                if (View()->BubbleList.size() >= count && t.bubbleAdded < 0) t.bubbleAdded = Now();
                return View()->BubbleList.size() >= count && !Player()->bubble;
            },
            limit);
        return t;
    }
};

constexpr double kFrame = 1.0 / 60;
// Worked out by hand from the layout: Ada has no typing speed of her own, so she types at the
// player's 190 words a minute of 5.5 characters, 60 / (190 * 5.5) = 0.05742 s a character. A
// bubble slides in diagonally by the 48-unit edge space at 1864 / 8 = 233 units a second (the
// page height crossed in 8 s): 48 * 1.41421 / 233 = 0.2913 s.
constexpr double kAdaPerCharacter = 0.05742;
constexpr double kSlide = 0.2913;

TEST_F(ConversationTest, ANodeOpenedFreshShowsItsFirstMessageAtOnceThenTypesTheRest) {
    Boot();
    Deliver(Texts("Ada", {"Morning!", "Are you up?", "Call me"}));
    EXPECT_EQ(sounds, Lines{"Text_Notifi_B"});  // arrived while the app was closed
    EXPECT_EQ(TextBanners(), Lines{"Ada: Morning!"});
    OpenApp();
    TapRow("Ada");
    const double start = Now();
    host.runner.Frame();
    EXPECT_EQ(Bubbles(), Lines{"< Morning!"});
    EXPECT_EQ(Count("Text_Received"), 0);  // the first one comes without indicator or sound
    EXPECT_FLOAT_EQ(IndicatorAlpha(), 0);

    // Message 2: pause, indicator in, typing, indicator out, slide.
    Timeline t = RunToBubble(2);
    TextProgression* p = Player();
    const double typing = 11 * kAdaPerCharacter;  // "Are you up?"
    EXPECT_NEAR(p->typingTimeNPC, kAdaPerCharacter, 1e-5);
    // Each phase ends at the first frame at or after its end, and a new bubble is prepared a
    // frame after it is made; the indicator's first visible frame is a frame into its fade.
    EXPECT_NEAR(t.indicatorShown - start, p->bubbleDisappearTime, 4 * kFrame);
    EXPECT_NEAR(t.indicatorFull - t.indicatorShown, p->typingBubbleAppearTime, 3 * kFrame);
    EXPECT_NEAR(t.indicatorFading - t.indicatorFull, typing, 3 * kFrame);
    EXPECT_NEAR(Now() - start, p->bubbleDisappearTime + 2 * p->typingBubbleAppearTime + typing + kSlide,
                6 * kFrame);
    EXPECT_EQ(Bubbles(), (Lines{"< Morning!", "< Are you up?"}));
    EXPECT_EQ(Count("Text_Received"), 1);
    EXPECT_EQ(TextBanners(), Lines{"Ada: Call me"});  // the banner follows what comes next

    RunToBubble(3);
    EXPECT_EQ(Bubbles(), (Lines{"< Morning!", "< Are you up?", "< Call me"}));
    EXPECT_EQ(Count("Text_Received"), 2);
}

TEST_F(ConversationTest, AMessageCutOffByClosingIsShownAtOnceNextTimeWithNoIndicatorLeftOver) {
    Boot();
    Deliver(Texts("Ada", {"One", "Two is a longer line to type out"}));
    OpenApp();
    OpenContact("Ada");
    RunUntil([&] { return IndicatorAlpha() >= 1; });
    ASSERT_TRUE(Player()->bubble);
    CloseApp();
    EXPECT_FALSE(Player()->bubble);
    EXPECT_FLOAT_EQ(IndicatorAlpha(), 0);
    EXPECT_EQ(View()->BubbleList.size(), 1u);

    sounds.clear();
    OpenApp();
    TapRow("Ada");
    host.runner.Frame();
    EXPECT_EQ(Bubbles(), (Lines{"< One", "< Two is a longer line to type out"}));
    EXPECT_FLOAT_EQ(IndicatorAlpha(), 0);
    EXPECT_EQ(Count("Text_Received"), 0);
}

TEST_F(ConversationTest, OlderPagesAndSituationsAreAskedForWithTheirArguments) {
    History(1, 1, false, "Ada", "a1");
    History(2, 1, true, "Ada", "a2");
    History(3, 2, false, "Ada", "a3");
    History(4, 2, false, "Ben", "b4");
    History(5, 2, true, "Ada", "a5");
    Boot();
    App()->TextObtainedCount = 2;
    App()->RequestLatestMessages();
    auto ids = [&](const std::string& who) {
        std::vector<int> out;
        for (int i = 0; i < App()->TextDataManager->GetMessageCount(who); ++i)
            out.push_back(App()->TextDataManager->GetMessage(who, i)->indexInDatabase());
        return out;
    };
    EXPECT_EQ(ids("Ada"), (std::vector<int>{3, 5}));
    App()->RequestMessagesFromIndex(3, "Ada");
    EXPECT_EQ(ids("Ada"), (std::vector<int>{1, 2, 3, 5}));
    App()->RequestMessagesBySituation(1, "Ada");
    EXPECT_EQ(ids("Ada"), (std::vector<int>{1, 2}));
    App()->RequestMessagesBySituation(1, "Ben");
    EXPECT_EQ(ids("Ben"), std::vector<int>{});
}

TEST_F(ConversationTest, TheFirstBubbleOfAPageWritesItsPlacementToTheLog) {
    History(1, 1, false, "Ada", "a1");
    History(2, 1, false, "Ada", "a2");
    Boot();
    OpenApp();
    testing_support::LogCapture log;
    OpenContact("Ada");
    const std::string rule(62, '-');
    Lines lines = log.Texts();
    auto first = std::find(lines.begin(), lines.end(), rule);
    ASSERT_GE(std::distance(first, lines.end()), 7);
    EXPECT_EQ(log.Count(rule), 2);  // only the first bubble: the indicator is the list's other child
    EXPECT_EQ(first[1], first[2]);
    EXPECT_EQ(first[3], "~");
    EXPECT_EQ(first[4], "20");
    EXPECT_EQ(first[5], "144");
    EXPECT_EQ(first[6], rule);
}

TEST_F(ConversationTest, OnlyTextNodesAreTaken) {
    Boot();
    EXPECT_THROW(App()->ExecuteAppExecution(std::make_shared<EmailExecutionObj>()), std::bad_cast);
    EXPECT_TRUE(App()->TextMsgObjManager->GetSpeakerList().empty());
    EXPECT_TRUE(TextBanners().empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ConversationTest, EachContactTypesAtTheirOwnSpeed) {
    Boot();
    Player()->textingProfiles = {{"Player", 120}, {"Ada", 60}, {"Ben", 30}};
    Deliver(Texts("Ada", {"hi", "there"}));
    Deliver(Texts("Ben", {"yo", "again"}));
    OpenApp();
    OpenContact("Ada");
    RunUntil([&] { return Bubbles().size() == 2; });
    EXPECT_FLOAT_EQ(Player()->typingTimeNPC, 60.f / 330);
    Back();
    OpenContact("Ben");
    RunUntil([&] { return Bubbles().size() == 2; });
    EXPECT_FLOAT_EQ(Player()->typingTimeNPC, 60.f / 165);
}

// Speeds come with the story: the layout reads the chosen profile's from the shipped database.
class TypingFromContentTest : public ConversationTest {
protected:
    testing_support::TempDir assets;

    void Ship(bool withSpeeds) {
        for (const char* folder : {"svg", "sounds"})
            std::filesystem::create_directory_symlink(std::string(KEELSTONE_ASSETS_DIR) + "/" + folder,
                                                      assets.File(folder));
        testing_support::FixtureDb shipped(assets.File("Keelstone_db_v1.db"));
        shipped.Insert("TypingSpeed", {{1, "Zoe", 45}, {2, "Zoe", 300}, {1, "Ada", 60}});
        if (!withSpeeds) shipped.Exec("DROP TABLE TypingSpeed");
        host::Storage::SetAppDataPath(assets.path());
        host::Prefs::SetInt("Profile", 1);
    }

    // Seconds from Zoe's first bubble to her second, "there", placed.
    double SecondMessageTime() {
        Boot();
        auto node = Texts("Zoe", {"hi", "there"});
        Then(node, nullptr);
        Deliver(node);
        OpenApp();
        TapRow("Zoe");
        host.runner.Frame();
        const double placedFirst = Now();
        RunUntil([&] { return Bubbles().size() == 2 && !Player()->bubble; });
        return Now() - placedFirst;
    }

    double Expected(float secondsPerCharacter) const {
        TextProgression* p = Player();
        return p->bubbleDisappearTime + 2 * p->typingBubbleAppearTime + 5 * secondsPerCharacter +
               View()->indent * 1.41421 / p->moveSpeed;
    }
};

TEST_F(TypingFromContentTest, ANewContactTypesAtTheSpeedOfItsProfile) {
    Ship(true);
    testing_support::LogCapture log;
    const double took = SecondMessageTime();
    EXPECT_NEAR(took, Expected(60.f / (45 * 5.5f)), 8 * kFrame);
    EXPECT_FALSE(log.Contains("No typing speed"));
}

// A database built before contacts had speeds still plays, every contact at the player's speed.
TEST_F(TypingFromContentTest, WithoutSpeedsInTheDatabaseContactsTypeAtThePlayersSpeed) {
    Ship(false);
    testing_support::LogCapture log;
    const double took = SecondMessageTime();
    EXPECT_NEAR(took, Expected(60.f / (190 * 5.5f)), 8 * kFrame);
    EXPECT_TRUE(log.Has("ERROR: No typing speed set for Zoe"));
}

TEST_F(ConversationTest, AnEmptyLineGetsNoBubbleAndNoBannerButOneMorePause) {
    Boot();
    auto node = Texts("Ada", {"Look", "", "here"});
    Then(node, nullptr);
    Deliver(node);
    OpenApp();
    TapRow("Ada");
    host.runner.Frame();
    const double placedFirst = Now();
    bool bannerWasEmpty = false;
    RunUntil([&] {
        for (const std::string& b : TextBanners()) bannerWasEmpty |= b == "Ada: ";
        return Bubbles().size() == 2 && !Player()->bubble;
    });
    EXPECT_EQ(Bubbles(), (Lines{"< Look", "< here"}));
    EXPECT_FALSE(bannerWasEmpty);
    TextProgression* p = Player();
    const double expected =
        2 * p->bubbleDisappearTime + 2 * p->typingBubbleAppearTime + 4 * kAdaPerCharacter + kSlide;
    EXPECT_NEAR(Now() - placedFirst, expected, 8 * kFrame);
    RunUntil([&] { return !ran.empty(); });
    EXPECT_EQ(Written(), (Lines{"7 False Ada: Look", "7 False Ada: here"}));
}

TEST_F(ConversationTest, TwoFollowUpsOpenTheChoicePanelAndTheChosenReplySlidesInWithoutTyping) {
    Boot();
    auto ask = Texts("Ada", {"Coffee or tea?"}, false, "ask");
    Then(ask, Texts("Ada", {"Coffee, always."}, true, "coffee"));
    auto tea = Then(ask, Texts("Ada", {"Tea please.", "Green if you have it."}, true, "tea"));
    auto thanks = Then(tea, Texts("Ada", {"Coming right up."}, false, "thanks"));
    Then(thanks, nullptr);
    Deliver(ask);
    OpenApp();
    TapRow("Ada");
    host.runner.Frame();
    EXPECT_EQ(Bubbles(), Lines{"< Coffee or tea?"});

    // The panel rises and the labels arrive once it is up.
    RunUntil([&] { return PanelHeight() > 0; }, 5);
    const double opening = Now();
    EXPECT_EQ(ChoiceLabel(0), "");
    EXPECT_FALSE(Player()->choiceButton1->interactable());
    RunUntil([&] { return ChoiceLabel(0) != ""; }, 5);
    EXPECT_NEAR(Now() - opening, View()->panelCollapseTime, 3 * kFrame);
    EXPECT_GT(View()->defaultPanelSize, 100);
    EXPECT_FLOAT_EQ(PanelHeight(), View()->defaultPanelSize);
    EXPECT_TRUE(Player()->choiceButton1->interactable());
    EXPECT_EQ(ChoiceLabel(0), "Coffee, always.");
    EXPECT_EQ(ChoiceLabel(1), "Tea please.");
    EXPECT_TRUE(Player()->needDecisionMaking);
    EXPECT_TRUE(Written().empty());  // the question waits for the answer

    sounds.clear();
    Tap("ConversationPage/Choices/Choice2");
    EXPECT_EQ(ran, Lines{"ask->tea"});
    EXPECT_EQ(ChoiceLabel(0), "");
    EXPECT_EQ(sounds, Lines{"Button_Default"});
    float mostIndicator = 0;
    RunUntil([&] {
        mostIndicator = std::max(mostIndicator, IndicatorAlpha());
        return Bubbles().size() == 3 && !Player()->bubble;
    });
    EXPECT_EQ(Bubbles(), (Lines{"< Coffee or tea?", "> Tea please.", "> Green if you have it."}));
    EXPECT_FLOAT_EQ(mostIndicator, 0);  // the chosen reply is not typed
    EXPECT_FLOAT_EQ(PanelHeight(), 0);
    EXPECT_EQ(Count("Text_Sent"), 2);

    // The contact's answer after it is typed again.
    RunUntil([&] {
        mostIndicator = std::max(mostIndicator, IndicatorAlpha());
        return Bubbles().size() == 4 && !Player()->bubble;
    });
    EXPECT_GT(mostIndicator, 0.9f);
    RunUntil([&] { return ran.size() == 3; });
    EXPECT_EQ(ran, (Lines{"ask->tea", "tea->thanks", "thanks->end"}));
    EXPECT_EQ(Written(), (Lines{"7 False Ada: Coffee or tea?", "7 True Ada: Tea please.",
                                "7 True Ada: Green if you have it.", "7 False Ada: Coming right up."}));
    RunFor(1);
    EXPECT_TRUE(TextBanners().empty());  // the path ended: the banner goes
}

TEST_F(ConversationTest, LeavingAnOpenChoiceHoldsEveryConversationUntilItIsMade) {
    History(1, 2, false, "Ada", "Earlier talk");
    Boot();
    auto ask = Texts("Ada", {"Left or right?", "Pick one"}, false, "ask");
    auto left = Then(ask, Texts("Ada", {"Left"}, true, "left"));
    Then(ask, Texts("Ada", {"Right"}, true, "right"));
    Then(left, nullptr);
    Deliver(ask);
    OpenApp();
    OpenContact("Ada");
    RunUntil([&] { return ChoiceLabel(0) != ""; });
    Back();

    auto ben = Texts("Ben", {"Are you there?"}, false, "ben");
    Then(ben, nullptr);
    Deliver(ben);
    OpenContact("Ben");
    RunFor(5);
    EXPECT_TRUE(Bubbles().empty());  // held back by the open choice
    Back();

    // Everything already shown is drawn at once and the choice is offered again.
    OpenContact("Ada");
    EXPECT_EQ(Bubbles(), (Lines{"< Earlier talk", "< Left or right?", "< Pick one"}));
    RunUntil([&] { return ChoiceLabel(0) == "Left" && Player()->choiceButton1->interactable(); }, 5);
    EXPECT_GT(PanelHeight(), 0);
    Tap("ConversationPage/Choices/Choice1");
    RunUntil([&] { return ran.size() == 2; });
    Back();
    OpenContact("Ben");
    RunUntil([&] { return Bubbles().size() == 1 && !Player()->bubble; }, 5);
    EXPECT_EQ(Bubbles(), Lines{"< Are you there?"});
}

TEST_F(ConversationTest, ANodeLeadingNowhereIsWrittenItsBannerHiddenAndItsContactReported) {
    Boot();
    auto bye = Texts("Ada", {"Bye for now"}, false, "bye");
    Then(bye, nullptr);
    Deliver(bye);
    EXPECT_EQ(TextBanners(), Lines{"Ada: Bye for now"});
    OpenApp();
    OpenContact("Ada");
    RunUntil([&] { return !ran.empty(); });
    EXPECT_EQ(ran, Lines{"bye->end"});
    EXPECT_EQ(Written(), Lines{"7 False Ada: Bye for now"});
    RunFor(1);
    EXPECT_TRUE(TextBanners().empty());
    EXPECT_EQ(App()->conversationFinished, Lines{"Ada"});
    EXPECT_EQ(App()->GetFinishedConversationAndClear(), Lines{"Ada"});
    EXPECT_TRUE(App()->GetFinishedConversationAndClear().empty());
}

TEST_F(ConversationTest, TheArrivalChimeIsForTextsThePlayerIsNotLookingAt) {
    Boot();
    Deliver(Texts("Ben", {"parked"}));
    OpenApp();
    OpenContact("Ben");
    struct Case {
        const char* what;
        const char* speaker;
        bool player;
        bool chime;
    } cases[] = {
        {"this contact writes", "Ben", false, false},
        {"the player writes here", "Ben", true, false},
        {"another contact writes", "Ada", false, true},
        {"the player writes to another", "Ada", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sounds.clear();
        Deliver(Texts(k.speaker, {"hello"}, k.player));
        EXPECT_EQ(Count("Text_Notifi_B"), k.chime ? 1 : 0);
    }
    CloseApp();
    sounds.clear();
    Deliver(Texts("Ben", {"and now?"}));
    EXPECT_EQ(Count("Text_Notifi_B"), 1);  // the conversation is off screen
}

TEST_F(ConversationTest, ASecondNodeForAContactReplacesItsBanner) {
    Boot();
    Deliver(Texts("Ada", {"first"}));
    Deliver(Texts("Ben", {"other"}));
    Deliver(Texts("Ada", {"second"}));
    RunFor(2);
    EXPECT_EQ(TextBanners(), (Lines{"Ada: second", "Ben: other"}));  // newest on top
}

TEST_F(ConversationTest, TheListOpensAtTheNewestMessageAndThePageSettlesExactlyInPlace) {
    for (int i = 1; i <= 30; ++i) History(i, 1, i % 2 == 0, "Ada", "Line " + std::to_string(i));
    Boot();
    OpenApp();
    OpenContact("Ada");
    RunFor(1);
    EXPECT_EQ(Bubbles().size(), 30u);
    EXPECT_GT(View()->transform()->rect().height, View()->scroll->transform()->rect().height);
    EXPECT_FLOAT_EQ(View()->scroll->verticalNormalizedPosition(), 0);
    EXPECT_EQ(Pages()->TextProgTrans->localPosition(), Pages()->m_textProgCenterPos);
    // Opening again while it is open does nothing.
    Pages()->Switch2Page(TextViewController::Page::Message);
    EXPECT_EQ(Bubbles().size(), 30u);
    EXPECT_FALSE(Pages()->m_pageSwitchingRoutine.IsRunning());
    Back();
    EXPECT_EQ(Pages()->TextProgTrans->localPosition(), Pages()->m_textProgRightPos());
    EXPECT_FALSE(Player()->IsShow);
}

TEST_F(ConversationTest, ATappedLinkOpensAndATapBesideItDoesNothing) {
    History(1, 1, false, "Ada", "Read <link=https://example.org/rent>this page</link> first");
    Boot();
    OpenApp();
    OpenContact("Ada");
    host::Label* label = View()->BubbleList[0].object->GetChild(7)->GetComponent<host::Label>();
    const host::TextInfo& info = label->textInfo();
    ASSERT_EQ(info.linkCount, 1);
    const host::CharacterInfo& c =
        info.characterInfo.at(size_t(info.linkInfo[0].linkTextfirstCharacterIndex + 2));
    const host::Vec2 onLink = label->transform()->TransformPoint((c.bottomLeft + c.topRight) * 0.5f);
    const host::CharacterInfo& r = info.characterInfo.at(0);
    const host::Vec2 beside = label->transform()->TransformPoint((r.bottomLeft + r.topRight) * 0.5f);

    testing_support::LogCapture log;
    sounds.clear();
    host::Input::TapAt(beside);
    host.runner.Frame();
    EXPECT_TRUE(log.Has("-1"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(sounds.empty());

    host::Input::TapAt(onLink);
    host.runner.Frame();
    EXPECT_EQ(opened, Lines{"https://example.org/rent"});
    EXPECT_TRUE(log.Has("0"));
    EXPECT_TRUE(log.Has("Link Clicked: https://example.org/rent"));
    EXPECT_EQ(sounds, Lines{"Button_Default"});
}

}  // namespace

namespace {

// The wheel over the gaps between bubbles as well as over them, as a player's pointer rests.
TEST_F(ConversationTest, EveryWheelNotchMovesTheConversationUpAndDown) {
    for (int i = 1; i <= 30; ++i) History(i, 1, i % 2 == 0, "Ada", "Line " + std::to_string(i));
    Boot();
    OpenApp();
    OpenContact("Ada");
    RunFor(1);
    host::ScrollRect* scroll = View()->scroll;
    const host::Rect view = scroll->transform()->worldRect();
    auto y = [&] { return View()->transform()->anchoredPosition().y; };
    for (float x : {view.center().x, view.x + 8}) {  // the middle, and the margin beside the bubbles
        SCOPED_TRACE(x);
        std::vector<float> seen{y()};
        for (float notch : {1.f, 1.f, 1.f, -1.f, -1.f, -1.f}) {
            host::Input::QueueWheel({x, view.center().y}, {0, notch});
            host.runner.Frames(2);
            seen.push_back(y());
        }
        for (size_t i = 1; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            const float moved = seen[i] - seen[i - 1];
            EXPECT_NEAR(std::abs(moved), scroll->scrollSensitivity, 1);
            EXPECT_EQ(moved < 0, i <= 3);  // away from the user shows what is above
        }
    }
}

}  // namespace

namespace {

TEST_F(ConversationTest, ThePlayersOwnNodeRaisesNoBannerNoChimeAndNoPreviewBeforeItIsSent) {
    History(1, 1, false, "Ben", "See you at six?");
    Boot();
    Deliver(Texts("Ada", {"Are you there?"}));
    RunFor(1);
    for (bool appOpen : {false, true}) {
        SCOPED_TRACE(appOpen ? "app open" : "app closed");
        if (appOpen) OpenApp();
        sounds.clear();
        Deliver(Texts(appOpen ? "Ben" : "Ada", {"My own answer"}, true));
        RunFor(1);
        EXPECT_EQ(Count("Text_Notifi_B"), 0);
        EXPECT_EQ(TextBanners(), Lines{"Ada: Are you there?"});  // the contact's banner as it was
    }
    host.runner.Frame();
    // Both wait for the player, but neither row claims the unsent reply as the latest message.
    EXPECT_EQ(Rows(), (Lines{"* Ben | See you at six?", "* Ada | "}));
    OpenContact("Ben");
    RunUntil([&] { return Bubbles().size() == 2; });
    Back();
    EXPECT_EQ(Rows(), (Lines{"* Ada | ", "Ben | My own answer"}));  // sent, it is the latest
}

}  // namespace

namespace {

TEST_F(ConversationTest, ABannerTapOpensItsConversationFromHomeAndFromAnotherConversation) {
    Boot();
    Deliver(Texts("Ada", {"From Ada"}));
    Deliver(Texts("Ben", {"From Ben"}));
    RunFor(1);
    // The stack sits beside the screen here; its button takes the click a tap would give it.
    auto tapBanner = [&](const std::string& who) {
        for (NotificationView* view : Banners())
            if (view->Id().id == who) return view->GetComponent<host::Button>()->Press();
        FAIL() << "no banner for " << who;
    };
    auto settled = [&] {
        return App()->IsShow() && Pages()->CurrentPage() == TextViewController::Page::Message &&
               !Pages()->m_pageSwitchingRoutine.IsRunning();
    };
    for (const char* who : {"Ben", "Ada"}) {  // from the home screen, then from Ben's conversation
        SCOPED_TRACE(who);
        sounds.clear();
        tapBanner(who);
        ASSERT_TRUE(RunUntil(settled, 5));
        EXPECT_EQ(Player()->CurrentSpeaker, who);
        RunUntil([&] { return Bubbles().size() == 1 && !Player()->bubble; }, 5);
        EXPECT_EQ(Bubbles(), Lines{std::string("< From ") + who});
        EXPECT_EQ(Count("Button_Default"), 1);  // one tap, one click
        RunFor(1);
    }
}

}  // namespace

namespace {

TEST_F(ConversationTest, TheBackControlCountsTheOtherContactsWhoWaitAndTheCountClears) {
    Boot();
    Deliver(Texts("Ada", {"Hi"}));
    Deliver(Texts("Ben", {"Yo"}));
    EXPECT_EQ(App()->UnreadCount(), 2);
    OpenApp();
    OpenContact("Ada");
    auto* badge = ScreenObject("ConversationPage/Header/Back")->GetComponent<UnreadBadge>();
    ASSERT_NE(badge, nullptr);
    host.runner.Frame();
    EXPECT_EQ(badge->Shown(), 1);  // Ben, not Ada on screen
    EXPECT_TRUE(badge->Pill->activeSelf());
    // Ada's node leads nowhere: shown, it is done and no longer waits.
    ASSERT_TRUE(RunUntil([&] { return App()->UnreadCount() == 1; }, 10));
    Deliver(Texts("Cara", {"Hey"}));
    host.runner.Frame();
    EXPECT_EQ(badge->Shown(), 2);
    EXPECT_EQ(TextOf(badge->Number), "2");
    screen.Shot("conversation_back_badge.png");
    Back();
    OpenContact("Ben");
    ASSERT_TRUE(RunUntil([&] { return App()->UnreadCount() == 1; }, 10));
    Back();
    OpenContact("Cara");
    ASSERT_TRUE(RunUntil([&] { return App()->UnreadCount() == 0; }, 10));
    host.runner.Frame();
    EXPECT_EQ(badge->Shown(), 0);
    EXPECT_FALSE(badge->Pill->activeSelf());
}

}  // namespace

namespace {

// What the player can see of Ada's node: her banners in sight and her contact row.
struct ReadingAheadTest : ConversationTest {
    Lines BannersInSight() const {
        Lines out;
        for (NotificationView* view : Banners())
            if (!view->Dismissed() && !view->willBeDestroyed) out.push_back(view->Id().id);
        return out;
    }
};

TEST_F(ReadingAheadTest, TheOpenConversationsBannersStayOutOfSightAndNothingReadsAheadOfItsBubbles) {
    Boot();
    Deliver(Texts("Ada", {"One", "Two", "Three"}));
    Deliver(Texts("Ben", {"Elsewhere"}));
    RunFor(1);
    EXPECT_EQ(BannersInSight(), (Lines{"Ben", "Ada"}));  // arrivals announce themselves
    OpenApp();
    OpenContact("Ada");
    host.runner.Frame();
    size_t bannersPushed = 0;
    RunUntil([&] {
        EXPECT_EQ(BannersInSight(), Lines{"Ben"}) << "at " << Bubbles().size() << " bubbles";
        for (NotificationView* view : Banners())
            bannersPushed = std::max(bannersPushed, size_t(view->Serial()));
        return Bubbles().size() == 2 && !Player()->bubble;
    });
    // The shade keeps the arrival, never a line still to come.
    ASSERT_NE(NotificationShade::Instance, nullptr);
    for (const NotificationShade::Entry& e : NotificationShade::Instance->Entries())
        if (e.id == "Ada") {
            EXPECT_EQ(e.lines, (Lines{"Ada", "One"}));
        }
    // Out of the conversation while "Three" is typed: the row keeps the last line said.
    Back();
    EXPECT_EQ(Rows(), (Lines{"* Ben | Elsewhere", "* Ada | Two"}));
    EXPECT_EQ(BannersInSight(), Lines{"Ben"});
    EXPECT_GT(bannersPushed, 0u);
}

// A thread over several story days: a heading above the first day and before each later one, a
// quiet word when it resumes days later, the time of each bubble on a tap, nothing for a row
// written before times were kept; a line arriving days later gets its heading as it is placed.
TEST_F(ConversationTest, AThreadOverSeveralDaysIsHeadedByItsDays) {
    History(1, 1, false, "Ada", "Monday night");
    History(2, 1, true, "Ada", "Still up");
    History(3, 2, false, "Ada", "Friday now");
    History(4, 2, false, "Ada", "From an old save");
    db.Exec(
        "CREATE TABLE StoryTimes (HistoryTable TEXT, RowID INTEGER, At TEXT, PRIMARY KEY (HistoryTable, "
        "RowID))");
    db.Exec(
        "INSERT INTO StoryTimes VALUES ('TextHistory', 1, '2026-10-12T21:40'), "
        "('TextHistory', 2, '2026-10-12T22:05'), ('TextHistory', 3, '2026-10-16T08:15')");
    // The story stands on Tuesday the 20th now.
    db.Exec("CREATE TABLE IF NOT EXISTS StoryState (Key TEXT PRIMARY KEY, Value INTEGER)");
    db.Exec("INSERT OR REPLACE INTO StoryState VALUES ('Profile', 1)");
    db.Insert("Profile", {"ID", "Name", "Cluster"}, {{1, "P1", "10"}});
    db.Insert("Cluster", {{10, "1", "", "False"}});
    db.Insert("Situation", {{1, "Text", "t1", "False"}});
    db.Insert("ClusterTime", {{10, "2026-10-20", "2026-10-20"}});
    host::Object::Create("StoryClock")->AddComponent<StoryClock>();
    testing_support::LogCapture log;
    Boot();
    OpenApp();
    EXPECT_FALSE(log.Contains("Exception")) << "the clock reads a cluster of its opening alone";
    OpenContact("Ada");

    const auto headings = [&] {
        Lines out;
        for (host::Object* divider : View()->dayDividers())
            out.push_back(TextOf(divider->GetComponent<host::Label>()));
        return out;
    };
    EXPECT_EQ(headings(), (Lines{"Monday, October 12", "Later that week \u00b7 Friday, October 16"}));
    // Each heading stands between the last bubble of one day and the first of the next.
    const auto y = [](host::Object* o) { return o->transform()->anchoredPosition().y; };
    const auto& bubbles = View()->BubbleList;
    ASSERT_EQ(bubbles.size(), 4u);
    EXPECT_GT(y(View()->dayDividers()[0]), y(bubbles[0].object));
    EXPECT_GT(y(bubbles[1].object), y(View()->dayDividers()[1]));
    EXPECT_GT(y(View()->dayDividers()[1]), y(bubbles[2].object));

    const auto time = [&](size_t i) {
        return bubbles[i].object->Find("MessageText/Time")->GetComponent<host::Label>();
    };
    EXPECT_EQ(TextOf(time(0)), "21:40");
    EXPECT_EQ(TextOf(time(3)), "") << "a row from before times were kept shows none";
    EXPECT_FLOAT_EQ(time(0)->color().a, 0) << "out of sight until tapped";
    EXPECT_NE(host::Accessible::LabelsText(bubbles[2].object).find("8:15"), std::string::npos)
        << "a reader hears the time with the bubble";
    host::PointerEventData tap;
    tap.position = {-1000, -1000};  // on the words, not on a link
    bubbles[0].object->Find("MessageText")->GetComponent<TextLinkClick>()->OnPointerClick(tap);
    EXPECT_GT(time(0)->color().a, 0);

    Deliver(Texts("Ada", {"Back again"}));
    RunToBubble(5);
    EXPECT_EQ(headings().back(), "Days later \u00b7 Tuesday, October 20");

    // Opened again while the line is still the pending node's, the heading stays right above it.
    Back();
    OpenContact("Ada");
    EXPECT_EQ(Bubbles().back(), "< Back again");
    ASSERT_EQ(View()->dayDividers().size(), 3u);
    EXPECT_EQ(headings().back(), "Days later \u00b7 Tuesday, October 20");
    EXPECT_GT(y(View()->dayDividers()[2]), y(View()->BubbleList[4].object));
    EXPECT_GT(y(View()->BubbleList[3].object), y(View()->dayDividers()[2]));
}

}  // namespace
