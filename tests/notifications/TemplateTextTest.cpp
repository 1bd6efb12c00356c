/*
 * Checks the sentence a circle notification builds from a name and a join value, and the registry
 * that creates data objects from class names given as strings. Both tests walk a table of cases
 * and label failures with the case at hand.
 */
#include <gtest/gtest.h>

#include "notifications/NotificationDataRegistry.h"
#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/GameEnd_5.h"
#include "notifications/templates/MessageFrom_0.h"
#include "notifications/templates/NewEmail_1.h"
#include "notifications/templates/NewNews_2.h"
#include "notifications/templates/NewTeam_4.h"

namespace {

// Only the sign counts: 2 and 1 give the same sentence, 0 has its own, and a negative value means
// leaving.
TEST(TemplateTextTest, CircleSentencesEndByTheSignOfJoin) {
    struct Case {
        int join;
        const char* text;
    } cases[] = {
        {2, "<b><size=+2>Mia</size></b> joined your circle."},
        {1, "<b><size=+2>Mia</size></b> joined your circle."},
        {0, "<b><size=+2>Mia</size></b> sent you a message."},
        {-1, "<b><size=+2>Mia</size></b> left your circle."},
    };
    for (auto& c : cases) EXPECT_EQ(NewTeam_4_NotificationView::Sentence("Mia", c.join), c.text) << c.join;
}

TEST(TemplateTextTest, EveryDataClassIsFoundByItsNameAndKnowsItsTemplate) {
    // Registering here lets the test pass on its own, whatever ran before it.
    RegisterNotificationDataClasses();
    struct Case {
        const char* className;
        Utility::App app;
        const char* templateId;
    } cases[] = {
        {"MessageFrom_0_NotificationData", Utility::Text, "MessageFrom"},
        {"NewEmail_1_NotificationData", Utility::Mail, "NewEmail"},
        {"NewNews_2_NotificationData", Utility::News, "NewNews"},
        {"AmountChange_3_NotificationData", Utility::Bank, "AmountChange"},
        {"NewTeam_4_NotificationData", Utility::Team, "NewTeam"},
        {"GameEnd_5_NotificationData", Utility::Setting, "GameEnd"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto data = NotificationDataRegistry::Create(c.className);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->App(), c.app);
        EXPECT_EQ(data->TemplateId(), c.templateId);
    }
    // An unknown name yields null even with the registry filled, so callers have to check the
    // result.
    EXPECT_EQ(NotificationDataRegistry::Create("Nope_9_NotificationData"), nullptr);
}

}  // namespace
