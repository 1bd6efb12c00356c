#include "notifications/templates/GameEnd_5.h"

// The banner's content is fixed in its template.
void GameEnd_5_NotificationView::ResolveNotificationData(NotificationData& data) {
    (void)dynamic_cast<GameEnd_5_NotificationData&>(data);
}

void GameEnd_5_NotificationView::OnClick() {
    if (OpenSummary) OpenSummary();
}
