/*
 * Pairs what a text-message banner says with the view that shows it. The data names its own app
 * and template, so code raising the banner fills in only the two strings.
 */
#pragma once
#include <string>

#include "host/ui/Sprite.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationView.h"

namespace host {
class Image;
class Label;
}  // namespace host

class MessageFrom_0_NotificationData : public NotificationData {
public:
    // In a constructor this virtual call runs this class's version, even when a subclass overrides
    // it.
    MessageFrom_0_NotificationData() { initialize(); }
    std::string FromWho;
    std::string Message;

protected:
    void initialize() override {
        app = Utility::Text;
        templateId = "MessageFrom";
    }
};

class MessageFrom_0_NotificationView : public NotificationView {
public:
    host::Label* FromWho = nullptr;
    host::Label* Message = nullptr;

    void ResolveNotificationData(NotificationData& data) override;
};
