/*
 * Checks that the reading settings for pace, text size and reduced motion reach the messenger as
 * it is drawn and played. Each test boots the phone, changes a setting through Reading, plays or
 * opens a conversation, and compares times, sizes or positions. The settings live outside the
 * phone's world and outlast a test, so the fixture resets them on the way out.
 */
#include <gtest/gtest.h>

#include "TextAppFixture.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/ui/Canvas.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "shell/AppController.h"
#include "shell/Reading.h"
#include "shell/ViewController.h"

namespace {

using Lines = std::vector<std::string>;
using Pace = Reading::Pace;

struct ReadingComfortTest : TextAppFixture {
    void TearDown() override {
        // The text settings are the drawing's, not the world's: put them back for the next test.
        host::Prefs::DeleteAll();
        // Clearing the stored values is not enough by itself; Apply puts the defaults into force,
        // and must come after the deletion.
        Reading::Apply();
        TextAppFixture::TearDown();
    }
    // Plays three messages from Ada to the end; returns how long the second and third took and
    // whether the typing indicator ever showed.
    std::pair<double, bool> PlayThree() {
        Deliver(Texts("Ada", {"Morning!", "Are you up?", "Call me"}));
        OpenApp();
        // Taps without waiting for the page to slide in, as OpenContact would, so that wait is not
        // left out of the measured time.
        TapRow("Ada");
        const double start = Now();
        bool indicator = false;
        // EXPECT and not ASSERT, since a function that returns a value cannot use gtest's fatal
        // checks.
        EXPECT_TRUE(RunUntil([&] {
            // Remembers any sighting. The indicator fades out again between messages, so a look at
            // the end would miss it.
            indicator = indicator || IndicatorAlpha() > 0;
            // Three records are not enough: the bubble still being played has to be finished as
            // well.
            return View()->BubbleList.size() >= 3 && !Player()->bubble;
        }));
        return {Now() - start, indicator};
    }
    float FirstBubbleHeight() const {
        return View()->BubbleList.at(0).object->GetComponent<TextMessageController>()->bubbleHeight;
    }
};

constexpr double kFrame = 1.0 / 60;
constexpr double kAdaPerCharacter = 0.05742;  // as worked out in the conversation tests
// Seconds that the pace leaves alone: the expected time adds them twice, outside the factor.
constexpr double kSlide = 0.2913;

struct PaceCase {
    Pace pace;
    // Multiplies the normal waiting time: 0.5 halves it, and 0 leaves just the two slides, about
    // 0.58 seconds.
    double factor;
};

struct ReadingPaceTest : ReadingComfortTest, testing::WithParamInterface<PaceCase> {};

TEST_P(ReadingPaceTest, ThePaceScalesTypingAndPausesAndInstantMessagesComeWithoutTyping) {
    Boot();
    Reading::SetPace(GetParam().pace);
    auto [took, indicator] = PlayThree();
    EXPECT_EQ(Bubbles(), (Lines{"< Morning!", "< Are you up?", "< Call me"})) << "in the same order";
    const TextProgression* p = Player();
    // The first message is left out. The other two have 18 characters, which makes about 1.03
    // seconds at normal pace.
    const double typed = (11 + 7) * kAdaPerCharacter;  // "Are you up?", "Call me"
    const double normal = 2 * (p->bubbleDisappearTime + 2 * p->typingBubbleAppearTime) + typed;
    // The tolerance of 14 frames is about 0.23 seconds.
    EXPECT_NEAR(took, GetParam().factor * normal + 2 * kSlide, 14 * kFrame);
    EXPECT_EQ(indicator, GetParam().pace != Pace::Instant);
}

INSTANTIATE_TEST_SUITE_P(Paces, ReadingPaceTest,
                         testing::Values(PaceCase{Pace::Normal, 1}, PaceCase{Pace::Quick, 0.5},
                                         PaceCase{Pace::Slow, 2}, PaceCase{Pace::Instant, 0}));

TEST_F(ReadingComfortTest, LargerTextMakesBubblesTallerInTheDrawnConversation) {
    History(1, 7, false, "Ada", "The bus is late again, so I will walk the long way round past the bakery.");
    Boot();
    OpenApp();
    OpenContact("Ada");
    screen.Shot("reading-normal.png");
    const float normal = FirstBubbleHeight();
    Reading::SetTextSize(2);
    // Leaves the page and opens it again before the height is read a second time.
    Back();
    OpenContact("Ada");
    screen.Shot("reading-larger.png");
    EXPECT_GT(FirstBubbleHeight(), normal * 1.15f) << "the text grows by 30%, the bubble's padding stays";
    host::Label* text = View()->BubbleList.at(0).object->FindDeep("MessageText")->GetComponent<host::Label>();
    // The label's own font size stays as set; the scale shows up in the effective size.
    EXPECT_FLOAT_EQ(text->effectiveFontSize(), text->fontSize() * 1.3f);
}

TEST_F(ReadingComfortTest, WithReducedMotionTheWindowFadesInWhereItStands) {
    Boot();
    Reading::SetReduceMotion(true);
    host::RectTransform* window = vc->m_appPanelView.AppWindow;
    const host::Vec3 open = vc->m_appPanelView.m_appWindowTargetPos;
    // Called directly so that a single frame passes before the checks, while the fade is still
    // under way.
    vc->OpenApp(Utility::Text);
    host.runner.Frame();
    EXPECT_NEAR(window->position().y, open.y, 0.5f) << "no slide from below";
    auto* group = window->gameObject()->GetComponent<host::CanvasGroup>();
    ASSERT_TRUE(group);
    // Still partly transparent: the window is fading and did not just appear.
    EXPECT_LT(group->alpha(), 1);
    RunFor(Reading::kFadeSeconds + 2 * kFrame);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(Controller()->IsShow());

    // The conversation fades in over the contacts instead of sliding in from the side.
    Deliver(Texts("Ada", {"Morning!"}));
    TapRow("Ada");
    host.runner.Frame();
    host::RectTransform* conversation = Pages()->TextProgTrans;
    EXPECT_NEAR(conversation->localPosition().x, Pages()->m_textProgCenterPos.x, 0.5f);
    auto* fading = conversation->gameObject()->GetComponent<host::CanvasGroup>();
    ASSERT_TRUE(fading);
    EXPECT_LT(fading->alpha(), 1);
    RunFor(Reading::kFadeSeconds + 2 * kFrame);
    EXPECT_FLOAT_EQ(fading->alpha(), 1);
}

}  // namespace

namespace {

TEST_F(ReadingComfortTest, LargerTextMakesTheReplyButtonsLargerToo) {
    Boot();
    auto ask = Texts("Ada", {"Coffee or tea?"}, false, "ask");
    Then(ask, Texts("Ada", {"Coffee."}, true, "coffee"));
    Then(ask, Texts("Ada", {"Tea."}, true, "tea"));
    Deliver(ask);
    OpenApp();
    OpenContact("Ada");
    RunUntil([&] { return ChoiceLabel(0) != ""; }, 10);
    host.runner.Frames(2);
    const float normal = Player()->choiceText1->effectiveFontSize();
    // The panel stays open this time, so the new size has to reach buttons that are already
    // showing.
    Reading::SetTextSize(2);
    host.runner.Frames(2);
    screen.Shot("reading-larger-replies.png");
    EXPECT_FLOAT_EQ(Player()->choiceText1->effectiveFontSize(), normal * 1.3f);
    EXPECT_FLOAT_EQ(Player()->choiceText2->effectiveFontSize(), Player()->choiceText1->effectiveFontSize());
}

}  // namespace
