#include "shell/ActivityAppController.h"

int ActivityAppController::TakeNotificationCount() {
    const int counted = NotificationCount;
    NotificationCount = 0;
    return counted;
}
