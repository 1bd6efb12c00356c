/*
 * Turns a member's name and the sign of join into one sentence for the banner's text field.
 */
#include "notifications/templates/NewTeam_4.h"

#include "host/Translate.h"
#include "shell/ShellArt.h"

std::string NewTeam_4_NotificationView::Sentence(const std::string& member, int join) {
    const std::string sentence = join >= 1  ? _("{name} joined your circle.")
                                 : join < 0 ? _("{name} left your circle.")
                                            : _("{name} sent you a message.");
    // Filled in after translation, so each language can place the name where its grammar needs it.
    return host::FillIn(sentence, {{"name", "<b><size=+2>" + member + "</size></b>"}});
}

void NewTeam_4_NotificationView::ResolveNotificationData(NotificationData& data) {
    auto& d = dynamic_cast<NewTeam_4_NotificationData&>(data);
    ShellArt::SetText(textfield, Sentence(d.text, d.join));
}
