#pragma once
#include <string>

#include "host/ui/Sprite.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationView.h"

namespace host {
class Image;
class Label;
}  // namespace host

class NewTeam_4_NotificationData : public NotificationData {
public:
    NewTeam_4_NotificationData() { initialize(); }
    std::string text;
    int join = 0;

protected:
    void initialize() override {
        app = Utility::Team;
        templateId = "NewTeam";
    }
};

class NewTeam_4_NotificationView : public NotificationView {
public:
    host::Label* textfield = nullptr;

    // The member's name in bold, two sizes up, then what happened by the sign of join.
    static std::string Sentence(const std::string& member, int join);

    void ResolveNotificationData(NotificationData& data) override;
};
