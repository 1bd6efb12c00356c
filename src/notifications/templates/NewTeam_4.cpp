/*
 * Turns a member's name and the join number into one rich-text sentence for the banner's single
 * label.
 */
#include "notifications/templates/NewTeam_4.h"

#include "shell/ShellArt.h"

std::string NewTeam_4_NotificationView::Sentence(const std::string& member, int join) {
    // Zero, the data's default, means a message; "Ann" with -1 reads "Ann left your circle."
    const char* ending = join >= 1  ? "</size></b> joined your circle."
                         : join < 0 ? "</size></b> left your circle."
                                    : "</size></b> sent you a message.";
    // Each ending closes the two tags opened here, size before bold.
    return "<b><size=+2>" + member + ending;
}

void NewTeam_4_NotificationView::ResolveNotificationData(NotificationData& data) {
    auto& d = dynamic_cast<NewTeam_4_NotificationData&>(data);
    ShellArt::SetText(textfield, Sentence(d.text, d.join));
}
