#pragma once

#if __has_include("shell/AppSceneLoader.h")
#include "shell/AppSceneLoader.h"
#define KEELSTONE_HAS_SCENE_LOADER 1
#endif

// True once every queued app scene is loaded. Without a scene loader there is nothing to wait for.
inline bool AppScenesLoaded() {
#ifdef KEELSTONE_HAS_SCENE_LOADER
    return !AppSceneLoader::Instance || AppSceneLoader::Instance->ScenesLoaded();
#else
    return true;
#endif
}
