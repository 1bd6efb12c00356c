/*
 * Has no content to fill in; a tap raises OnSummaryAsked through the controller, if there is one,
 * before OpenNotification opens the app.
 */
#include "notifications/templates/GameEnd_5.h"

#include "host/Instance.h"
#include "notifications/NotificationController.h"

// The banner's content is fixed in its template.
void GameEnd_5_NotificationView::ResolveNotificationData(NotificationData& data) {
    (void)dynamic_cast<GameEnd_5_NotificationData&>(data);
}

void GameEnd_5_NotificationView::OnClick() {
    if (NotificationController* banners = host::Find<NotificationController>())
        banners->OnSummaryAsked.Invoke();
}
