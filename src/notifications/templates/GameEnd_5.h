#pragma once
#include <functional>
#include <string>

#include "host/ui/Sprite.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationView.h"

namespace host {
class Image;
class Label;
}  // namespace host

class GameEnd_5_NotificationData : public NotificationData {
public:
    GameEnd_5_NotificationData() { initialize(); }

protected:
    void initialize() override {
        app = Utility::Setting;
        templateId = "GameEnd";
    }
};

class GameEnd_5_NotificationView : public NotificationView {
public:
    void ResolveNotificationData(NotificationData& data) override;
    // Asks for the end-of-game log: the banner controller tells whoever joined its OnSummaryAsked.
    void OnClick() override;
};
