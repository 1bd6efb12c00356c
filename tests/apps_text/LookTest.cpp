#include <gtest/gtest.h>

#include "TextAppFixture.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextVisualizer.h"
#include "notifications/NotificationController.h"

namespace {

using Lines = std::vector<std::string>;

struct LookTest : TextAppFixture {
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
    Then(ask, Texts("Marisol Vega", {"Could we do Sunday instead?"}, true));
    Deliver(ask);
    Deliver(Texts("Teo", {"pleeease"}));
    OpenApp();
    Shot("text_contacts.png");
    OpenContact("Marisol Vega");
    banners->HideNotification(Utility::Text, "Marisol Vega");
    banners->HideNotification(Utility::Text, "Teo");
    // Mid-fade of the indicator before the second message.
    RunUntil([&] { return IndicatorAlpha() > 0.5f; });
    Shot("text_typing.png");
    RunUntil([&] { return ChoiceLabel(0) != ""; });
    RunFor(0.5);
    Shot("text_choices.png");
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
    RunUntil([&] { return IndicatorAlpha() > 0.9f; });
    Shot("text_player_typing.png");
}

}  // namespace
