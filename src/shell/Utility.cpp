/*
 * Forwards controller lookups to AppController and descriptor lookups to the live AppInfoModule,
 * and maps apps to their names and back.
 */
#include "shell/Utility.h"

#include "host/Instance.h"
#include "shell/AppController.h"
#include "shell/AppInfoModule.h"

namespace {
// Indexed by App, so the order must match the enum and a new app needs its name here.
constexpr std::string_view kAppNames[] = {"Text", "Mail", "News", "Bank", "Team", "Setting"};
}  // namespace

AppController* Utility::GetAppController(App appType) { return AppController::GetAppController(appType); }

std::vector<AppController*> Utility::GetAppControllers() { return AppController::GetAppControllers(); }

// The descriptor lookups expect the module; without one they answer as an empty table would.
AppInfo* Utility::GetAppInfo(App app) {
    AppInfoModule* infos = host::Find<AppInfoModule>();
    return infos ? infos->GetAppInfo(app) : nullptr;
}

std::vector<AppInfo*> Utility::GetAppInfos() {
    AppInfoModule* infos = host::Find<AppInfoModule>();
    // One null per app, so callers can still index the result by App.
    return infos ? infos->GetAppInfos() : std::vector<AppInfo*>(COUNT, nullptr);
}

std::string_view Utility::AppName(App app) {
    // Keeps COUNT and out-of-range values from indexing past the table.
    if (app < Text || app >= COUNT) return "COUNT";
    return kAppNames[app];
}

std::optional<Utility::App> Utility::AppFromName(std::string_view name) {
    for (int i = 0; i < COUNT; ++i)
        if (kAppNames[i] == name) return App(i);
    return std::nullopt;
}
