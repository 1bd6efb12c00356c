#pragma once

// The six banner templates and "DefaultNotificationView", registered with the resources area
// under kBannerFolder, plus their data classes. Safe to call more than once.
inline constexpr const char* kBannerFolder = "/Resources/Notifications";
void RegisterBannerTemplates();
