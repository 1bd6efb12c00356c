#include "shell/AppInfo.h"

#include "shell/AppInfoModule.h"
#include "shell/AppSceneLoader.h"

void AppInfo::LoadAppInfo() {
    if (!AppInfoModule::Instance) return;
    AppInfoModule::Instance->SetValue(App, shared_from_this());
    if (AppSceneLoader::Instance) AppSceneLoader::Instance->LoadAppScene(App, SceneName);
}
