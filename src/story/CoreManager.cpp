/*
 * Checks once per frame whether the app scenes are loaded, then sets a flag.
 */
#include "story/CoreManager.h"

#include "story/SceneReadiness.h"

void CoreManager::Start() { StartRoutine(WatchScenes()); }

host::Routine CoreManager::WatchScenes() {
    while (!AppScenesLoaded()) co_await host::NextFrame();
    m_scenesReady = true;
}
