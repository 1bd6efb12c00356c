#include "shell/AppInfo.h"

#include "shell/AppInfoModule.h"

#if __has_include("shell/AppSceneLoader.h")
#include "shell/AppSceneLoader.h"
#define KEELSTONE_HAS_SCENE_LOADER 1
#endif

void AppInfo::LoadAppInfo() {
    if (!AppInfoModule::Instance) return;
    AppInfoModule::Instance->SetValue(App, shared_from_this());
#ifdef KEELSTONE_HAS_SCENE_LOADER
    if (AppSceneLoader::Instance) AppSceneLoader::Instance->LoadAppScene(App, SceneName);
#endif
}
