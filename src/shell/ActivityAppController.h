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

    // The identifier of a new banner, counted; a change made while the app is up is seen at once.
    std::string NextNotificationId() {
        if (!IsShowBeforeTransition()) ++m_unseen;
        return std::to_string(NotificationCount++);
    }
    // Changes that arrived since the player last looked, for the badge on the home icon.
    int UnreadCount() const override { return m_unseen; }
    // The open app shows every change as it lands.
    bool ShowsItem(const std::string&) const override { return IsShow(); }

    // The banners counted since the app was last opened, and the count starts again at 0.
    int TakeNotificationCount();

private:
    int m_unseen = 0;
};
