#include "notifications/templates/AmountChange_3.h"

#include "host/ui/Image.h"
#include "shell/Money.h"
#include "shell/ShellArt.h"

void AmountChange_3_NotificationView::ResolveNotificationData(NotificationData& data) {
    auto& d = dynamic_cast<AmountChange_3_NotificationData&>(data);
    // No change counts as a loss: only a gain earns the up arrow.
    if (upOrDown) {
        upOrDown->SetSprite(d.amount > 0 ? upImage : downImage);
        upOrDown->SetColor(d.amount > 0 ? upColor : downColor);
    }
    ShellArt::SetText(AmountText, Money::FormatChange(d.amount));
    ShellArt::SetText(Summary, d.summary);
}
