/*
 * Copies the sender and the message text from the data into the banner's two labels.
 */
#include "notifications/templates/MessageFrom_0.h"

#include "shell/ShellArt.h"

void MessageFrom_0_NotificationView::ResolveNotificationData(NotificationData& data) {
    // Casting to a reference throws std::bad_cast when the data is of another type.
    auto& d = dynamic_cast<MessageFrom_0_NotificationData&>(data);
    ShellArt::SetText(FromWho, d.FromWho);
    ShellArt::SetText(Message, d.Message);
}
