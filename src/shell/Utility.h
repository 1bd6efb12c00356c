#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class ScrollRect;
}
class AppController;
class AppInfo;

// Lookups and helpers every part of the phone uses.
class Utility {
public:
    // The phone's apps. COUNT is the number of apps, never an app. Unscoped on purpose, so both
    // Utility::Text and Utility::App::Text read well at call sites.
    enum App : int { Text = 0, Mail, News, Bank, Team, Setting, COUNT };

    // The registered controller of an app, or nullptr (never a destroyed one).
    static AppController* GetAppController(App appType);
    // Every app controller that exists and is active, found by scanning the live objects.
    static std::vector<AppController*> GetAppControllers();
    // The descriptor of an app; expects an AppInfoModule to exist.
    static AppInfo* GetAppInfo(App app);
    static std::vector<AppInfo*> GetAppInfos();

    // The enumerator's name ("Text", "Mail" …), which is also the Situation.APP value.
    static std::string_view AppName(App app);
    // The app of that exact name; COUNT and unknown names give none.
    static std::optional<App> AppFromName(std::string_view name);

    // Content markup to rich-text markup (UtilityText.cpp).
    static std::string FormatData(const std::string& data);
    // The part of a name before "#" (UtilityText.cpp).
    static std::string ParseName(const std::string& name);

    // Scroll views' vertical position (0 bottom, 1 top), set a frame later or glided there; both
    // run on the ViewController so they outlive the window's off-and-on (UtilityScroll.cpp).
    static void SetScroll(host::ScrollRect* scroll, float value);
    static void ScrollTo(host::ScrollRect* scroll, float value);
};
