/*
 * Ties the banner data classes to the names under which the registry creates them; it has to run
 * before the first CreateDataInstance call, which otherwise finds no class.
 */
#include "notifications/NotificationDataRegistry.h"

#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/GameEnd_5.h"
#include "notifications/templates/MessageFrom_0.h"
#include "notifications/templates/NewEmail_1.h"
#include "notifications/templates/NewNews_2.h"
#include "notifications/templates/NewTeam_4.h"

void RegisterNotificationDataClasses() {
    // The string must equal the template's NotificationDataReflection exactly, or
    // CreateDataInstance gets nothing back and returns nullptr.
    NotificationDataRegistry::Register<MessageFrom_0_NotificationData>("MessageFrom_0_NotificationData");
    NotificationDataRegistry::Register<NewEmail_1_NotificationData>("NewEmail_1_NotificationData");
    NotificationDataRegistry::Register<NewNews_2_NotificationData>("NewNews_2_NotificationData");
    NotificationDataRegistry::Register<AmountChange_3_NotificationData>("AmountChange_3_NotificationData");
    NotificationDataRegistry::Register<NewTeam_4_NotificationData>("NewTeam_4_NotificationData");
    NotificationDataRegistry::Register<GameEnd_5_NotificationData>("GameEnd_5_NotificationData");
}
