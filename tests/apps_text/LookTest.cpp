#include <gtest/gtest.h>

#include "TextAppFixture.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextVisualizer.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/Palette.h"
#include "notifications/NotificationController.h"

namespace {

using Lines = std::vector<std::string>;

bool Near(host::Color a, host::Color b) { return testing_support::Screen::Near(a, b, 0.03f); }

struct LookTest : TextAppFixture {
    host::Rect WorldRect(host::Object* o) const { return o->transform()->worldRect(); }
    // The drawn colour at the centre of a rectangle, and at a point inset from its left edge.
    host::Color CentreOf(const host::Rect& r) { return screen.At(r.center().x, 2160 - r.center().y); }
    host::Color LeftOf(const host::Rect& r, float inset) {
        return screen.At(r.x + inset, 2160 - r.center().y);
    }
    host::Object* Middle(size_t bubble) const { return View()->BubbleList.at(bubble).object->GetChild(1); }

    void SetUpConversation() {
        History(1, 1, false, "Marisol Vega", "Hey! Did the shop call you back about the car?");
        History(2, 1, true, "Marisol Vega", "Yes, finally. It's the alternator.");
        History(3, 1, false, "Marisol Vega", "Ugh. How much?");
        History(4, 1, true, "Marisol Vega", "$420, parts and labour. Could be worse I guess.");
        History(5, 1, false, "Marisol Vega", "That's rough. Let me know if you need a ride this week.");
        History(6, 1, true, "Marisol Vega", "Thanks, I might.");
        History(7, 2, false, "Gary Pruitt", "I'll write it on the lease.");
        History(8, 3, false, "Teo", "mom can i go to jakes after school");
        Boot();
    }
};

TEST_F(LookTest, AConversationWithHistoryTypingAndTheChoicePanel) {
    SetUpConversation();
    auto ask = Texts("Marisol Vega", {"Are you still coming on Saturday?",
                                      "I can pick you up at 10 if the car is acting up again."});
    Then(ask, Texts("Marisol Vega", {"Yes, 10 works. Thank you!"}, true));
    Then(ask, Texts("Marisol Vega",
                    {"Could we do Sunday instead? On Saturday I promised to help my sister move her things."},
                    true));
    Deliver(ask);
    Deliver(Texts("Teo", {"pleeease"}));
    OpenApp();
    screen.Shot("text_contacts.png");
    OpenContact("Marisol Vega");
    banners->HideNotification(Utility::Text, "Marisol Vega");
    banners->HideNotification(Utility::Text, "Teo");
    // Mid-fade of the indicator before the second message.
    RunUntil([&] { return IndicatorAlpha() > 0.5f; });
    screen.Shot("text_typing.png");
    RunUntil([&] { return ChoiceLabel(0) != ""; });
    RunFor(0.5);
    screen.Shot("text_choices.png");

    // Contacts on the left, the player on the right, each an edge space in from the side.
    const host::Rect theirs = WorldRect(Middle(0)), mine = WorldRect(Middle(1));
    EXPECT_FLOAT_EQ(theirs.xMin(), 48);
    EXPECT_FLOAT_EQ(mine.xMax(), 1080 - 48);
    EXPECT_TRUE(Near(LeftOf(theirs, 6), Palette::Surface2));
    EXPECT_TRUE(Near(LeftOf(mine, 6), Palette::Accent));
    // The newest message sits fully above the open panel, under the title bar.
    const host::Rect newest = WorldRect(Middle(View()->BubbleList.size() - 1));
    const host::Rect panel = WorldRect(View()->panel->gameObject());
    const host::Rect header = WorldRect(View()->Header->gameObject());
    EXPECT_GT(newest.yMin(), panel.yMax());
    EXPECT_LT(newest.yMax(), header.yMin());
    EXPECT_TRUE(
        Near(LeftOf(WorldRect(ScreenObject("ConversationPage/Choices/Choice1")), 14), Palette::Accent));
    EXPECT_TRUE(
        Near(LeftOf(WorldRect(ScreenObject("ConversationPage/Choices/Choice2")), 14), Palette::Accent));
    // The short reply takes the long one's smaller size: neither reads louder.
    auto* first = ScreenObject("ConversationPage/Choices/Choice1/Label")->GetComponent<host::Label>();
    auto* second = ScreenObject("ConversationPage/Choices/Choice2/Label")->GetComponent<host::Label>();
    EXPECT_LT(second->effectiveFontSize(), 44);
    EXPECT_FLOAT_EQ(first->effectiveFontSize(), second->effectiveFontSize());
    // No message text runs past its bubble.
    for (const TextVisualizer::Bubble& record : View()->BubbleList) {
        host::Object* bubble = record.object;
        auto* label = bubble->GetChild(7)->GetComponent<host::Label>();
        EXPECT_LE(label->preferredHeight(), label->transform()->rect().height + 0.5f) << label->text();
        EXPECT_LE(WorldRect(label->gameObject()).xMax(), WorldRect(bubble->GetChild(1)).xMax());
    }
}

TEST_F(LookTest, ALongConversationStaysAtTheNewestAndThePlayerTypesOnTheRight) {
    for (int i = 1; i <= 24; ++i)
        History(i, 1, i % 3 == 0, "Hank Brody", "Message number " + std::to_string(i) + " of a long talk.");
    Boot();
    auto hank = Texts("Hank Brody", {"Can you cover my shift tomorrow?"});
    Then(hank,
         Texts("Hank Brody", {"Let me check with Teo's school first.", "Okay, I can do the morning."}, true));
    Deliver(hank);
    OpenApp();
    OpenContact("Hank Brody");
    banners->HideNotification(Utility::Text, "Hank Brody");
    RunUntil([&] { return Bubbles().size() == 26 && !Player()->bubble; });
    RunUntil([&] { return IndicatorAlpha() >= 1; });
    screen.Shot("text_player_typing.png");
    EXPECT_FLOAT_EQ(View()->scroll->verticalNormalizedPosition(), 0);
    // Mirrored for the player: its outer edge is the bubbles' right edge.
    const host::Rect typing = WorldRect(Player()->typingBubble->gameObject());
    EXPECT_NEAR(typing.xMax(), 1080 - 48, 0.5f);
    EXPECT_GT(typing.yMin(), 0);
}

}  // namespace

namespace {

// Five thousand messages: the page opens at the newest, and scrolling up reaches the oldest,
// drawn where it belongs, while bubbles far from the view are taken down and built again, in
// the same place with the same words, when the view comes back to them.
TEST_F(LookTest, AFiveThousandMessageConversationOpensAtTheNewestAndScrollsToTheOldest) {
    const int count = 5000;
    for (int i = 1; i <= count; ++i)
        History(i, 1, i % 2 == 0, "Hank Brody", "Message number " + std::to_string(i) + ".");
    Boot();
    // The app reads a conversation's latest messages only; this one keeps all of them.
    App()->TextObtainedCount = count;
    App()->RequestLatestMessages();
    OpenApp();
    OpenContact("Hank Brody");
    RunFor(0.5);
    ASSERT_EQ(View()->BubbleList.size(), size_t(count));
    host::ScrollRect* scroll = View()->scroll;
    const host::Rect view = WorldRect(scroll->gameObject());
    auto built = [&](size_t i) { return View()->BubbleList.at(i).object != nullptr; };
    auto onScreen = [&](size_t i) {
        if (!built(i)) return false;
        host::Object* bubble = View()->BubbleList.at(i).object;
        const host::Rect r = WorldRect(bubble->GetChild(1));
        return bubble->activeInHierarchy() && r.yMin() >= view.yMin() && r.yMax() <= view.yMax();
    };
    auto textOf = [&](size_t i) {
        return View()->BubbleList.at(i).object->GetChild(7)->GetComponent<host::Label>()->text();
    };
    // A steady drag, half a screen a frame, as a thumb would, until the end it goes to.
    auto drag = [&](float towards) {
        for (int step = 0; step < 2000 && scroll->verticalNormalizedPosition() != towards; ++step) {
            const float page = view.height / (View()->transform()->rect().height - view.height);
            const float now = scroll->verticalNormalizedPosition();
            scroll->SetVerticalNormalizedPosition(towards > now ? std::min(towards, now + page / 2)
                                                                : std::max(towards, now - page / 2));
            host.runner.Frame();
        }
        host.runner.Frame();
    };

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_TRUE(onScreen(count - 1));
    EXPECT_EQ(textOf(count - 1), "Message number 5000.");
    EXPECT_FALSE(built(0));
    screen.Shot("text_long_newest.png");
    EXPECT_TRUE(Near(LeftOf(WorldRect(Middle(count - 1)), 6), Palette::Accent));
    const size_t recent = count - 6;
    ASSERT_TRUE(onScreen(recent));
    const host::Rect recentAt = WorldRect(Middle(recent));

    drag(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_TRUE(onScreen(0));
    EXPECT_EQ(textOf(0), "Message number 1.");
    EXPECT_FALSE(built(count / 2));
    EXPECT_FALSE(built(recent));
    EXPECT_TRUE(built(count - 1));  // the newest stay
    screen.Shot("text_long_oldest.png");
    EXPECT_TRUE(Near(LeftOf(WorldRect(Middle(0)), 6), Palette::Surface2));

    drag(0);
    ASSERT_TRUE(onScreen(recent));
    EXPECT_EQ(textOf(recent), "Message number " + std::to_string(recent + 1) + ".");
    const host::Rect again = WorldRect(Middle(recent));
    EXPECT_FLOAT_EQ(again.y, recentAt.y);
    EXPECT_FLOAT_EQ(again.height, recentAt.height);
    EXPECT_FLOAT_EQ(again.x, recentAt.x);
    EXPECT_FALSE(built(0));
}

}  // namespace
