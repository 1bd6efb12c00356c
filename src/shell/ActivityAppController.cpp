#include "shell/ActivityAppController.h"

void ActivityAppController::HideCountedNotifications(Utility::App app) {
    if (HideNotification)
        for (int k = NotificationCount - 1; k >= 0; --k) HideNotification(app, std::to_string(k));
    NotificationCount = 0;
    m_unseen = 0;
}
