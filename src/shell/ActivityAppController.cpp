/*
 * Ends one round of banner counting and clears the badge.
 */
#include "shell/ActivityAppController.h"

int ActivityAppController::TakeNotificationCount() {
    // A count of 3 covers identifiers 0 to 2.
    const int counted = NotificationCount;
    NotificationCount = 0;
    m_unseen = 0;
    return counted;
}
