/*
 * Polls each frame for a live banner while no app is open, raises the card for the first one, then
 * waits for its time to pass or an app to open before hiding it and disabling itself.
 */
#include "notifications/BannerHint.h"

#include "host/Instance.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Time.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/ViewController.h"

void BannerHint::Update() {
    if (!card) return;
    const ViewController* window = host::Find<ViewController>();
    const bool appOpen = window && window->CurrentAppController();
    // A negative m_shownAt means the card has not gone up in this run.
    if (m_shownAt >= 0) {
        if (appOpen || host::Time::unscaledTime - m_shownAt >= seconds) {
            card->SetActive(false);
            SetEnabled(false);
        }
        return;
    }
    if (appOpen || host::Prefs::GetInt(kShownKey) != 0) return;
    const NotificationController* banners = host::Find<NotificationController>();
    if (!banners) return;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (!view->Dismissed() && !view->willBeDestroyed) {
            card->SetActive(true);
            m_shownAt = host::Time::unscaledTime;
            // Written as the card goes up, so one cut short by an app opening still counts as
            // shown.
            host::Prefs::SetInt(kShownKey, 1);
            return;
        }
}
