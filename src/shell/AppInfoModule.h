#pragma once
#include <memory>
#include <vector>

#include "host/Component.h"
#include "shell/AppInfo.h"
#include "shell/Utility.h"

// The home scene's table of app descriptors, one slot per app.
class AppInfoModule : public host::Component {
public:
    static inline AppInfoModule* Instance = nullptr;

    // Supplied by the layout, or COUNT empty slots when it becomes active.
    std::vector<std::shared_ptr<AppInfo>> AppInfoList;

    void SetValue(Utility::App app, std::shared_ptr<AppInfo> value);
    AppInfo* GetAppInfo(Utility::App app) const;
    // A new array of every slot in enumeration order, empty ones included.
    std::vector<AppInfo*> GetAppInfos() const;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};
