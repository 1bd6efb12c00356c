#include "notifications/templates/GameEnd_5.h"

#if __has_include("start/SettingAppController.h")
#include "start/SettingAppController.h"
#define KEELSTONE_HAS_SETTINGS_APP 1
#endif

// The banner's content is fixed in its template.
void GameEnd_5_NotificationView::ResolveNotificationData(NotificationData& data) {
    (void)dynamic_cast<GameEnd_5_NotificationData&>(data);
}

void GameEnd_5_NotificationView::OnClick() {
#ifdef KEELSTONE_HAS_SETTINGS_APP
    if (SettingAppController::Instance) SettingAppController::Instance->OpenSummary();
#endif
}
