/*
 * Builds scenes by running registered builder functions and tracks which are loaded and which one
 * is active. LoadScene hands BuildNow to World::Defer, so the change happens at the end of the
 * frame. LoadSceneAsync queues its request first, and a beforeRoutines hook passes on at most one
 * request per frame by the same route.
 */
#include "host/Scene.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "host/Log.h"
#include "host/Time.h"
#include "host/World.h"

namespace host {
namespace {

struct Pending {
    std::shared_ptr<AsyncOperation> op;
    uint64_t requestedFrame;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::string> loaded;
    std::string active;
    std::deque<Pending> queue;
    bool pumpInstalled = false;
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) { return State().builders.count(name) > 0; }

void SceneManager::BuildNow(const std::string& name, bool additive) {
    SceneState& s = State();
    auto it = s.builders.find(name);
    // Thrown before anything is destroyed, so an unknown name leaves the current scene as it was.
    if (it == s.builders.end()) throw std::runtime_error("Scene '" + name + "' is not registered");
    World& w = World::Get();
    if (!additive) {
        w.DestroyRoots([](const Object* root) { return !root->isDestroyed() && !root->keptAcrossLoads(); });
        s.loaded.clear();
        // Set before the builder runs, so a builder that asks for the active scene gets its own
        // name.
        s.active = name;
    }
    // Saved and put back, also on a throw, so a builder that builds another scene gets its own
    // name back afterwards.
    std::string previous = w.buildingScene;
    w.buildingScene = name;
    try {
        it->second();
    } catch (...) {
        w.buildingScene = previous;
        throw;
    }
    w.buildingScene = previous;
    // A scene added twice is listed once.
    if (std::find(s.loaded.begin(), s.loaded.end(), name) == s.loaded.end()) s.loaded.push_back(name);
    if (s.active.empty()) s.active = name;
    Log::Info("Scene loaded: " + name);
}

void SceneManager::LoadScene(const std::string& name) {
    World::Get().Defer([name] { BuildNow(name, false); });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
    SceneState& s = State();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->additive = additive;
    if (!Has(name)) {
        // Nothing will ever build it: say so now rather than leave a caller waiting for ever.
        op->error = "Scene '" + name + "' is not registered";
        op->isDone = true;
        Log::Error(op->error);
        return op;
    }
    s.queue.push_back({op, Time::frameCount});
    if (!s.pumpInstalled) {
        s.pumpInstalled = true;
        // Completes queued loads one per frame, at the end of the frame after the request.
        World::Get().beforeRoutines.push_back([] {
            SceneState& st = State();
            // Two loads requested in frame 10 are both held back in that frame; the first is built
            // in frame 11, the second in frame 12.
            if (st.queue.empty() || st.queue.front().requestedFrame >= Time::frameCount) return;
            Pending next = st.queue.front();
            st.queue.pop_front();
            World::Get().Defer([next] {
                try {
                    BuildNow(next.op->sceneName, next.op->additive);
                } catch (const std::exception& e) {
                    next.op->error = e.what();
                    Log::Error("Scene '" + next.op->sceneName + "' failed to build: " + e.what());
                }
                // Set after error, so a caller that sees isDone can rely on error being filled in.
                next.op->isDone = true;
            });
        });
    }
    return op;
}

std::vector<std::string> SceneManager::LoadedScenes() { return State().loaded; }

bool SceneManager::IsLoaded(const std::string& name) {
    auto& l = State().loaded;
    return std::find(l.begin(), l.end(), name) != l.end();
}

std::string SceneManager::ActiveScene() { return State().active; }

void SceneManager::Reset() {
    SceneState& s = State();
    s.loaded.clear();
    s.active.clear();
    s.queue.clear();
    // World::Reset clears beforeRoutines, which drops the hook, so the next async load has to
    // install it again.
    s.pumpInstalled = false;
}

}  // namespace host
