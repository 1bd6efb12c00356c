#pragma once
#include <memory>

#include "host/Component.h"
#include "shell/AppInfo.h"

// Registers a descriptor and queues its scene for apps that have no home-screen icon.
class AppInfoLoading : public host::Component {
public:
    std::shared_ptr<::AppInfo> AppInfo;

protected:
    void Start() override;
};
