/*
 * Holds the data and the view of the new-mail banner. Constructing the data already ties it to the
 * mail app's template; the sender and subject start empty.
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

class NewEmail_1_NotificationData : public NotificationData {
public:
    NewEmail_1_NotificationData() { initialize(); }
    std::string FromWhom;
    std::string Subject;

protected:
    void initialize() override {
        app = Utility::Mail;
        // The id has no "_1", unlike the class names.
        templateId = "NewEmail";
    }
};

class NewEmail_1_NotificationView : public NotificationView {
public:
    host::Label* FromWhom = nullptr;
    host::Label* Subject = nullptr;

    void ResolveNotificationData(NotificationData& data) override;
};
