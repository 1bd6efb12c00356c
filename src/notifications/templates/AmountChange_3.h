/*
 * Pairs the record of a money change with the banner view that shows it. The view casts the record
 * to its own data class by reference, so a record of another class throws std::bad_cast.
 */
#pragma once
#include <string>

#include "host/ui/Sprite.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationView.h"
#include "shell/Money.h"

namespace host {
class Image;
class Label;
}  // namespace host

class AmountChange_3_NotificationData : public NotificationData {
public:
    // During construction the call runs this class's initialize, even when a further subclass
    // overrides it.
    AmountChange_3_NotificationData() { initialize(); }
    Money::Cents amount = 0;
    std::string summary;

protected:
    void initialize() override {
        app = Utility::Bank;
        templateId = "AmountChange";
    }
};

class AmountChange_3_NotificationView : public NotificationView {
public:
    host::SpritePtr upImage;
    host::SpritePtr downImage;
    host::Image* upOrDown = nullptr;
    // The arrow's tint for a gain and for a loss (white leaves the picture's own colours).
    host::Color upColor = host::Color::White();
    host::Color downColor = host::Color::White();
    host::Label* AmountText = nullptr;
    host::Label* Summary = nullptr;

    void ResolveNotificationData(NotificationData& data) override;
};
