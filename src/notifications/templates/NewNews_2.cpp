/*
 * Shows a news item's title and preview in the banner, after a cast that throws std::bad_cast on
 * other data.
 */
#include "notifications/templates/NewNews_2.h"

#include "shell/ShellArt.h"

void NewNews_2_NotificationView::ResolveNotificationData(NotificationData& data) {
    auto& d = dynamic_cast<NewNews_2_NotificationData&>(data);
    ShellArt::SetText(Title, d.Title);
    ShellArt::SetText(Preview, d.Preview);
}
