#pragma once
#include <memory>
#include <string>

#include "shell/AppInfo.h"
#include "shell/Utility.h"

// The phone's six apps as the player sees them: name, icon and the scene that holds each app.
// App scenes register themselves with host::SceneManager under these names.
namespace AppDescriptors {

inline constexpr const char* kTextScene = "TextApp";
inline constexpr const char* kMailScene = "MailApp";
inline constexpr const char* kNewsScene = "NewsApp";
inline constexpr const char* kBankScene = "BankApp";
inline constexpr const char* kCircleScene = "CircleApp";
inline constexpr const char* kSettingsScene = "SettingsApp";

// A fresh descriptor for one app (name "Messages", icon "app_text", scene "TextApp" …).
std::shared_ptr<AppInfo> Make(Utility::App app);
std::string Name(Utility::App app);
std::string Icon(Utility::App app);

}  // namespace AppDescriptors
