#pragma once
#include <memory>

#include "host/Component.h"

namespace host {
class Image;
class Label;
}  // namespace host
class AppInfo;

// One home-screen icon: shows its app's picture and name, registers the app and queues its scene
// at its first frame, and opens the app when tapped.
class AppGrid : public host::Component {
public:
    std::shared_ptr<::AppInfo> AppInfo;
    host::Image* AppIcon = nullptr;
    host::Label* AppName = nullptr;

    void LoadInfo();
    void OnClick();

protected:
    void Start() override { LoadInfo(); }
};
