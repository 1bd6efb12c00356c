/*
 * Keeps descriptors in a list indexed by app, and answers null for a key or slot outside it.
 */
#include "shell/AppInfoModule.h"

namespace {
bool IsKey(Utility::App app) { return app >= Utility::Text && app < Utility::COUNT; }
}  // namespace

void AppInfoModule::OnEnable() {
    Instance = this;
    if (AppInfoList.empty()) AppInfoList.resize(Utility::COUNT);
}

void AppInfoModule::OnDestroy() {
    // A module that has already been replaced as Instance leaves its successor in place.
    if (Instance == this) Instance = nullptr;
}

void AppInfoModule::SetValue(Utility::App app, std::shared_ptr<AppInfo> value) {
    if (!IsKey(app)) return;
    // A supplied list may be shorter than COUNT; growing it keeps the index below in range.
    if (AppInfoList.size() < size_t(Utility::COUNT)) AppInfoList.resize(Utility::COUNT);
    AppInfoList[app] = std::move(value);
}

AppInfo* AppInfoModule::GetAppInfo(Utility::App app) const {
    if (!IsKey(app) || size_t(app) >= AppInfoList.size()) return nullptr;
    return AppInfoList[app].get();
}

std::vector<AppInfo*> AppInfoModule::GetAppInfos() const {
    std::vector<AppInfo*> out(Utility::COUNT, nullptr);
    for (int i = 0; i < Utility::COUNT; ++i) out[i] = GetAppInfo(Utility::App(i));
    return out;
}
