/*
 * Looks up an app's name, icon and scene in one fixed table, and returns them as strings or as a
 * new AppInfo.
 */
#include "layouts/AppDescriptors.h"

namespace AppDescriptors {
namespace {

struct Row {
    const char* name;
    const char* icon;
    const char* scene;
};

// The enum value is the index, so the row order must follow Utility::App.
constexpr Row kRows[Utility::COUNT] = {
    {"Messages", "app_text", kTextScene},   {"Mail", "app_mail", kMailScene},
    {"News", "app_news", kNewsScene},       {"Bank", "app_bank", kBankScene},
    {"Circle", "app_circle", kCircleScene}, {"Settings", "app_settings", kSettingsScene},
};

// A value outside the table gets row 0, "Messages", instead of reading past the end.
const Row& RowOf(Utility::App app) { return kRows[app >= 0 && app < Utility::COUNT ? app : 0]; }

}  // namespace

std::shared_ptr<AppInfo> Make(Utility::App app) {
    auto info = std::make_shared<AppInfo>();
    info->App = app;
    info->AppName = RowOf(app).name;
    info->AppIcon = RowOf(app).icon;
    info->SceneName = RowOf(app).scene;
    return info;
}

std::string Name(Utility::App app) { return RowOf(app).name; }
std::string Icon(Utility::App app) { return RowOf(app).icon; }

}  // namespace AppDescriptors
