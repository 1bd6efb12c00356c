/*
 * Writes the sender and subject of a new mail into the banner's labels, throwing std::bad_cast for
 * any other data type.
 */
#include "notifications/templates/NewEmail_1.h"

#include "shell/ShellArt.h"

void NewEmail_1_NotificationView::ResolveNotificationData(NotificationData& data) {
    auto& d = dynamic_cast<NewEmail_1_NotificationData&>(data);
    ShellArt::SetText(FromWhom, d.FromWhom);
    ShellArt::SetText(Subject, d.Subject);
}
