/*
 * Fills the labels of one e-mail block, swapping the two names when the player is the writer and
 * skipping labels that are not set.
 */
#include "apps/mail/EmailContentControl.h"

#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Label.h"

void EmailContentControl::SetInfo(const std::string& sender, bool isPlayerSending, const std::string& content,
                                  const std::string& when) {
    const std::string from = isPlayerSending ? "Me" : sender;
    // With sender Ann, her own e-mail reads Ann and To: Me; the player's reads Me and To: Ann.
    const std::string to = isPlayerSending ? host::FillIn(_("To: {name}"), {{"name", sender}}) : _("To: Me");
    if (FromWhom) {
        FromWhom->SetText(from);
        FromWhom->SetColor(isPlayerSending ? PlayerColour : SenderColour);
    }
    if (ToWhom) ToWhom->SetText(to);
    // A line of its own: beside a long name it would not fit.
    if (When) {
        When->SetText(when);
        When->gameObject()->SetActive(!when.empty());
    }
    if (Content) Content->SetText(content);
}
