#pragma once
#include "shell/AppSceneLoader.h"

// True once every queued app scene is loaded. Without a scene loader there is nothing to wait for.
inline bool AppScenesLoaded() {
    return !AppSceneLoader::Instance || AppSceneLoader::Instance->ScenesLoaded();
}
