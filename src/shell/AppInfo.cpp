/*
 * Stores the descriptor before looking for the loader, so without a loader the table is still
 * filled.
 */
#include "shell/AppInfo.h"

#include "host/Instance.h"
#include "shell/AppInfoModule.h"
#include "shell/AppSceneLoader.h"

void AppInfo::LoadAppInfo() {
    AppInfoModule* infos = host::Find<AppInfoModule>();
    if (!infos) return;
    infos->SetValue(App, shared_from_this());
    if (AppSceneLoader* loader = host::Find<AppSceneLoader>()) loader->LoadAppScene(App, SceneName);
}
