#include "shell/AppSceneLoader.h"

#include "host/Log.h"

// Deactivation ends the routine; the next LoadAppScene starts a fresh one.
void AppSceneLoader::OnDisable() { m_routineRunning = false; }

void AppSceneLoader::LoadAppScene(Utility::App app, const std::string& sceneName) {
    m_sceneToLoad.emplace_back(app, sceneName);
    if (!m_routineRunning) m_loadSceneRoutine = StartRoutine(LoadScenes());
}

bool AppSceneLoader::LoadSceneAdditive(const std::string& sceneName) {
    if (sceneName.empty()) return false;
    // The host would never finish a load of an unknown scene; skip it instead of waiting forever.
    if (!host::SceneManager::Has(sceneName)) {
        host::Log::Error("Scene '" + sceneName + "' couldn't be loaded: no such scene");
        return false;
    }
    async = host::SceneManager::LoadSceneAsync(sceneName, true);
    return true;
}

bool AppSceneLoader::ScenesLoaded() const { return async == nullptr && m_sceneToLoad.empty(); }

host::Routine AppSceneLoader::LoadScenes() {
    // The flag rather than the handle: the first step runs inside StartRoutine, before the handle
    // is stored, and entries queued from within a load must join this routine.
    m_routineRunning = true;
    while (!m_sceneToLoad.empty()) {
        SceneLoadObject entry = m_sceneToLoad.front();
        m_sceneToLoad.pop_front();
        if (!LoadSceneAdditive(entry.sceneName)) continue;
        while (!async->isDone) co_await host::NextFrame();
    }
    async = nullptr;
    m_loadSceneRoutine = {};
    m_routineRunning = false;
}
