/*
 * Looks up each app's name, icon and scene in one constant table, from which Make() fills a new
 * AppInfo.
 */
#include "layouts/AppDescriptors.h"

#include "host/Translate.h"

namespace AppDescriptors {
namespace {

struct Row {
    const char* name;
    const char* icon;
    const char* scene;
};

// Indexed by Utility::App, so the rows must follow that enum's order.
constexpr Row kRows[Utility::COUNT] = {
    {M_("Messages"), "app_text", kTextScene},   {M_("Mail"), "app_mail", kMailScene},
    {M_("News"), "app_news", kNewsScene},       {M_("Bank"), "app_bank", kBankScene},
    {M_("Circle"), "app_circle", kCircleScene}, {M_("Settings"), "app_settings", kSettingsScene},
};

// An out-of-range value falls back to the first row, Messages.
const Row& RowOf(Utility::App app) { return kRows[app >= 0 && app < Utility::COUNT ? app : 0]; }

}  // namespace

std::shared_ptr<AppInfo> Make(Utility::App app) {
    auto info = std::make_shared<AppInfo>();
    info->App = app;
    // Translated at each call, whereas Name() returns the table's text as it stands.
    info->AppName = _(RowOf(app).name);
    info->AppIcon = RowOf(app).icon;
    info->SceneName = RowOf(app).scene;
    return info;
}

std::string Name(Utility::App app) { return RowOf(app).name; }
std::string Icon(Utility::App app) { return RowOf(app).icon; }

}  // namespace AppDescriptors
