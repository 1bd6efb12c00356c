#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Routine.h"

namespace host {

struct RoutineState {
    enum class Wait { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, Routine };
    Routine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<char> ownerToken;
    Wait wait = Wait::None;
    double deadline = 0;
    uint64_t frame = 0;   // frame in which it suspended
    uint64_t serial = 0;  // order of suspensions, so one end-of-frame pass resumes each wait once
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> awaited;  // the routine this one waits for
    std::weak_ptr<RoutineState> parent;   // set while a parent waits on this child
    std::weak_ptr<RoutineState> self;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

// Where the frame loop is: lets code tell "the frame in which X was requested" from later ones.
enum class FramePhase { Idle, Input, Start, Update, Routines, EndOfFrame, Destroy, Render };

// The one world of objects and the frame loop that drives them.
class World {
public:
    static World& Get();
    // Destroys every object and forgets all routines, scenes in progress and hooks' state; for tests.
    static void Reset();

    // One frame: input → Start → Update → due routines → end-of-frame routines → deferred
    // destroys → scene changes → render. Every callback is guarded: an exception is logged and
    // the loop goes on with the next step.
    void Step(float unscaledDelta);

    std::vector<Object*> Roots() const;
    FramePhase phase() const { return m_phase; }

    // Backend hooks.
    std::function<void()> inputHook;
    std::function<void()> renderHook;
    // Called at the start of each frame's routine phase; the asset reader completes reads here.
    std::vector<std::function<void()>> beforeRoutines;

    // Bumped by anything that changes what the screen shows; the renderer skips unchanged frames.
    uint64_t version() const { return m_version; }
    void Invalidate() { ++m_version; }

    // The scene whose builder is running; new roots are tagged with it.
    std::string buildingScene;
    // Runs after the frame's destroys: scene loads go here so they never happen mid-Update.
    void Defer(std::function<void()> fn) { m_deferred.push_back(std::move(fn)); }

    // Routine scheduling (used by Component and the awaitables).
    RoutineHandle Start(Component* owner, Routine::Handle handle);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Component* owner);
    void AddInvoke(Component* owner, std::function<void()> fn, float seconds);
    void CancelInvokes(const Component* owner);
    static RoutineState* Current(Routine::Handle h) { return h.promise().state; }
    uint64_t NextSerial() { return ++m_serial; }

    // Guarded call: logs and swallows an exception.
    static void Guard(const char* what, const std::function<void()>& fn);

    // Object bookkeeping.
    Object* AddRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> TakeRoot(Object* object);
    void QueueDestroy(Object* object);
    void QueueDestroy(Component* component);
    void DestroyNow(Object* object);
    void DestroyNow(Component* component);
    // Destroys the roots `which` picks, one by one; an OnDestroy may take other roots along.
    void DestroyRoots(const std::function<bool(const Object*)>& which);
    void FlushDestroys();

private:
    World() = default;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state, bool completed);
    bool IsDue(const RoutineState& s) const;
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunEndOfFrame();
    void RunInvokes();
    // Every enabled component of the active tree, in tree order. Kept while the world's version
    // is unchanged: anything that adds, removes, enables or moves a component bumps it, and a
    // long list of switched-off objects then costs an unchanged frame nothing.
    const std::vector<Component*>& ActiveComponents() const;

    struct InvokeEntry {
        Component* owner;
        std::weak_ptr<char> token;
        double due;
        std::function<void()> fn;
    };

    std::vector<std::unique_ptr<Object>> m_roots;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<InvokeEntry> m_invokes;
    std::vector<Ref<Object>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<std::function<void()>> m_deferred;
    FramePhase m_phase = FramePhase::Idle;
    uint64_t m_version = 1;
    mutable std::vector<Component*> m_active;
    mutable uint64_t m_activeVersion = 0;
    uint64_t m_serial = 0;
};

// Shorthand for World::Get().Invalidate().
inline void Invalidate() { World::Get().Invalidate(); }

}  // namespace host
