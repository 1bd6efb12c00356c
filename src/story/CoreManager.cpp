#include "story/CoreManager.h"

#include "story/SceneReadiness.h"

void CoreManager::Awake() { Instance = this; }

void CoreManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CoreManager::Start() { StartRoutine(WatchScenes()); }

host::Routine CoreManager::WatchScenes() {
    while (!AppScenesLoaded()) co_await host::NextFrame();
    m_scenesReady = true;
}
