#pragma once
#include <memory>
#include <string>

#include "shell/AppController.h"

// The base of the apps whose screen shows a page of history rows rather than story nodes (the
// bank and the circle). Their changes arrive through their operations, each with a banner
// numbered from 0 since the app was last opened; opening the app takes those banners away.
class ActivityAppController : public AppController {
public:
    // Rows per page the screen loads; the story's balance and members never depend on it.
    int ActivitiesObtainedCount = 1000;
    // Banners pushed since the app was last opened; also the next banner's identifier.
    int NotificationCount = 0;

    void ExecuteAppExecution(const std::shared_ptr<AppExecution>&) override {}
    void OnShow() override {}
    void OnHide() override {}

    // The identifier of a new banner, counted.
    std::string NextNotificationId() { return std::to_string(NotificationCount++); }

    // The banners counted since the app was last opened, and the count starts again at 0.
    int TakeNotificationCount();
};
