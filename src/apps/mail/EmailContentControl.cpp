#include "apps/mail/EmailContentControl.h"

#include "host/Translate.h"
#include "host/ui/Label.h"

void EmailContentControl::SetInfo(const std::string& sender, bool isPlayerSending,
                                  const std::string& content) {
    const std::string from = isPlayerSending ? "Me" : sender;
    const std::string to = isPlayerSending ? host::FillIn(_("To: {name}"), {{"name", sender}}) : _("To: Me");
    if (FromWhom) {
        FromWhom->SetText(from);
        FromWhom->SetColor(isPlayerSending ? PlayerColour : SenderColour);
    }
    if (ToWhom) ToWhom->SetText(to);
    if (Content) Content->SetText(content);
}
