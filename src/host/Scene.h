#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// What LoadSceneAsync returns: isDone turns true at a later frame, once the scene is built.
struct AsyncOperation {
    std::string sceneName;
    bool additive = false;
    bool isDone = false;
    std::string error;  // set when the scene is unknown or its builder failed; isDone is then true
};

// Scenes are builder functions registered by name; a builder creates the scene's root objects.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);

    // Replaces every object not kept with DontDestroyOnLoad by the named scene. Takes effect at
    // the end of the current frame, so nothing is torn down under a running Update.
    static void LoadScene(const std::string& name);
    // Builds the scene at a later frame (never the one it was asked in); one load at a time, in
    // the order asked. When not additive, the other scenes are replaced as by LoadScene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive = true);

    // Runs a builder right now (tests and start-up, outside the frame loop).
    static void BuildNow(const std::string& name, bool additive);
    static std::vector<std::string> LoadedScenes();
    static bool IsLoaded(const std::string& name);
    static std::string ActiveScene();
    static void Reset();
};

}  // namespace host
