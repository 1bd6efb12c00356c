#pragma once
#include "host/Instance.h"
#include "shell/AppSceneLoader.h"

// True once every queued app scene is loaded. Without a scene loader there is nothing to wait for.
inline bool AppScenesLoaded() {
    const AppSceneLoader* loader = host::Find<AppSceneLoader>();
    return !loader || loader->ScenesLoaded();
}
