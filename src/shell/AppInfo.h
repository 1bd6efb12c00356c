#pragma once
#include <memory>
#include <string>

#include "shell/Utility.h"

// The descriptor of one app, configured with the layouts. Create it with std::make_shared: the
// descriptor table keeps a shared reference to it.
class AppInfo : public std::enable_shared_from_this<AppInfo> {
public:
    Utility::App App = Utility::Text;
    std::string AppIcon;    // picture name, shown on the icon, the title bar and banners
    std::string AppName;    // caption and window title
    std::string SceneName;  // the scene holding the app's controller; empty when it has none

    // Puts this descriptor into the AppInfoModule and queues the app's scene with the
    // AppSceneLoader. Without a module nothing happens, not even the queueing.
    void LoadAppInfo();
};
