#include "shell/ActivityAppController.h"

#include "notifications/NotificationController.h"

void ActivityAppController::HideCountedNotifications(Utility::App app) {
    if (NotificationController* banners = NotificationController::Instance)
        for (int k = NotificationCount - 1; k >= 0; --k) banners->HideNotification(app, std::to_string(k));
    NotificationCount = 0;
}
