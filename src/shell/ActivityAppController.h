#pragma once
#include <functional>
#include <memory>
#include <string>

#include "shell/AppController.h"

// The base of the apps whose screen shows a page of history rows rather than story nodes (the
// bank and the circle). Their changes arrive through their operations, each with a banner
// numbered from 0 since the app was last opened; opening the app takes those banners away.
class ActivityAppController : public AppController {
public:
    // Rows per request. What the app sums counts only the loaded rows, so this must cover a
    // playthrough.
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

    // Takes one banner away; the banners sit above the shell, so the program wires this.
    static inline std::function<void(Utility::App app, const std::string& id)> HideNotification;

protected:
    // Takes away every banner counted since the app was last opened.
    void HideCountedNotifications(Utility::App app);

private:
    int m_unseen = 0;
};
