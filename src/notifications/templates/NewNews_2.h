/*
 * Defines the news banner's data, which picks its app and template on construction, and the view
 * that turns its two strings into label text.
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

class NewNews_2_NotificationData : public NotificationData {
public:
    NewNews_2_NotificationData() { initialize(); }
    std::string Title;
    std::string Preview;

protected:
    void initialize() override {
        app = Utility::News;
        templateId = "NewNews";
    }
};

class NewNews_2_NotificationView : public NotificationView {
public:
    // Nothing in this class assigns the labels; they stay null until outside code sets them.
    host::Label* Title = nullptr;
    host::Label* Preview = nullptr;

    void ResolveNotificationData(NotificationData& data) override;
};
