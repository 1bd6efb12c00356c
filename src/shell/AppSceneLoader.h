#pragma once
#include <deque>
#include <memory>
#include <string>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Scene.h"
#include "shell/Utility.h"

// Loads the app scenes into the home scene, one at a time, in the order they were queued.
// The scheduler waits on ScenesLoaded() before any story content starts.
class AppSceneLoader : public host::SingleInstance<AppSceneLoader> {
public:
    struct SceneLoadObject {
        Utility::App app;
        std::string sceneName;
        SceneLoadObject(Utility::App app_, std::string sceneName_)
            : app(app_), sceneName(std::move(sceneName_)) {}
    };

    void LoadAppScene(Utility::App app, const std::string& sceneName);
    // False for the empty name (and for a scene the host does not know); otherwise starts an
    // additive load and keeps it in `async`.
    bool LoadSceneAdditive(const std::string& sceneName);
    // True only when nothing is loading and nothing waits in the queue.
    bool ScenesLoaded() const;

    std::deque<SceneLoadObject> m_sceneToLoad;
    std::shared_ptr<host::AsyncOperation> async;
    host::RoutineHandle m_loadSceneRoutine;

protected:
    void OnDisable() override;

private:
    host::Routine LoadScenes();
    bool m_routineRunning = false;
};
