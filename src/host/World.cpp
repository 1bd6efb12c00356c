/*
 * Drives the game's objects frame by frame: Step advances the clock, then goes through the phases
 * in a fixed order, calling component methods, timed calls and coroutine routines. The roots own
 * the object tree. A callback may add, destroy or stop things while a pass is under way, so the
 * passes walk copies or weak references and check entries again before using them. Destroys and
 * scene changes queued during a frame are carried out after its end-of-frame routines. The version
 * counter tells whether the cached list of active components still fits the tree, so code that
 * changes the tree has to call Invalidate.
 */
#include "host/World.h"

#include <algorithm>
#include <exception>

#include "host/Assets.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/Time.h"
#include "host/speech/Speech.h"

namespace host {

World& World::Get() {
    static World* world = new World();  // never destroyed: components may outlive static teardown
    return *world;
}

void World::Reset() {
    World& w = Get();
    // Walks a copy, because destroying a routine's frame runs the destructors of its locals, and
    // these may start another routine.
    for (auto& s : std::vector(w.m_routines)) w.Stop(s);
    w.m_routines.clear();
    w.m_invokes.clear();
    // What an OnDestroy makes on the way out goes too.
    while (!w.m_roots.empty()) w.DestroyRoots([](const Object*) { return true; });
    // An OnDestroy above may have started new routines, so the list is swept again before it is
    // emptied.
    for (auto& s : std::vector(w.m_routines)) w.Stop(s);
    w.m_routines.clear();
    w.m_destroyObjects.clear();
    w.m_destroyComponents.clear();
    w.m_deferred.clear();
    w.inputHook = nullptr;
    w.renderHook = nullptr;
    w.beforeRoutines.clear();
    w.buildingScene.clear();
    w.m_phase = FramePhase::Idle;
    w.m_active.clear();
    // Versions start at 1 and only rise, so 0 matches none and the next ActiveComponents call
    // rebuilds the list.
    w.m_activeVersion = 0;
    SceneManager::Reset();
    Assets::Reset();
    Speech::Reset();
    Time::Reset();
}

void World::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + ": unknown error");
    }
}

std::vector<Object*> World::Roots() const {
    std::vector<Object*> out;
    out.reserve(m_roots.size());
    for (auto& r : m_roots) out.push_back(r.get());
    return out;
}

Object* World::AddRoot(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->m_parent = nullptr;
    m_roots.push_back(std::move(object));
    return raw;
}

// Hands ownership to the caller and keeps the order of the other roots; null when the object is
// not a root.
std::unique_ptr<Object> World::TakeRoot(Object* object) {
    for (size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].get() == object) {
            auto owned = std::move(m_roots[i]);
            m_roots.erase(m_roots.begin() + std::ptrdiff_t(i));
            return owned;
        }
    }
    return nullptr;
}

// ---- destruction -------------------------------------------------------------------------

void World::QueueDestroy(Object* object) {
    if (object->m_destroyPending) return;
    object->m_destroyPending = true;
    m_destroyObjects.emplace_back(object);
}

void World::QueueDestroy(Component* component) {
    if (component->m_destroyed) return;
    m_destroyComponents.emplace_back(component);
}

void World::DestroyNow(Object* object) {
    // Turns null if one of the object's own OnDestroy calls frees it; `object` must not be touched
    // after that.
    Ref<Object> ref(object);
    object->m_destroyPending = true;
    object->DestroyComponents();
    if (!ref) return;  // an OnDestroy already took it
    auto owned = object->Detach();
    owned.reset();
    Invalidate();
}

void World::DestroyNow(Component* component) {
    if (component->m_destroyed) return;
    Ref<Component> alive(component);
    Object::TearDown(component);
    if (!alive) return;  // its OnDestroy took its object, and so the component, along
    if (Object* o = component->m_object) {
        auto& list = o->m_components;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == component) {
                // Taken out of the list before it is freed: `owned` lets go at the end of this
                // block, when the list no longer holds the entry.
                auto owned = std::move(list[i]);
                list.erase(list.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    Invalidate();
}

void World::DestroyRoots(const std::function<bool(const Object*)>& which) {
    for (auto& ref : Snapshot(m_roots))
        if (Object* root = ref.Get(); root && which(root)) DestroyNow(root);
}

void World::FlushDestroys() {
    // The queue is moved out first, so a component queued by an OnDestroy waits for the next flush
    // instead of growing the list being walked. An object queued while components are destroyed
    // still goes in this flush, since its queue is taken afterwards.
    auto comps = std::move(m_destroyComponents);
    m_destroyComponents.clear();
    for (auto& ref : comps)
        if (Component* c = ref.Get()) DestroyNow(c);
    auto objects = std::move(m_destroyObjects);
    m_destroyObjects.clear();
    for (auto& ref : objects)
        if (Object* o = ref.Get()) DestroyNow(o);
}

// ---- routines ----------------------------------------------------------------------------

RoutineHandle World::Start(Component* owner, Routine::Handle handle) {
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = owner;
    if (owner) state->ownerToken = owner->Token();
    state->self = state;
    handle.promise().state = state.get();
    m_routines.push_back(state);
    // Runs the routine at once, inside the caller's call, up to its first wait. It may already
    // have finished when the handle is returned.
    Resume(state);
    return RoutineHandle(state);
}

void World::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running) return;
    state->wait = RoutineState::Wait::None;
    state->condition = nullptr;  // let go of what the finished wait held
    state->running = true;
    state->handle.resume();
    state->running = false;
    auto& promise = state->handle.promise();
    // Checked before done(), because a routine ended by an exception is done as well and would
    // otherwise count as completed.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in routine: ") + e.what());
        } catch (...) {
            Log::Error("Exception in routine: unknown error");
        }
        promise.error = nullptr;
        Finish(state, false);
    } else if (state->handle.done()) {
        Finish(state, true);
    } else if (state->stopRequested) {
        Finish(state, false);
    }
}

void World::Finish(const std::shared_ptr<RoutineState>& state, bool completed) {
    if (state->finished) return;
    // Set before the frame is destroyed, so a Stop or Finish reached from a local's destructor
    // returns at once.
    state->finished = true;
    if (state->handle) state->handle.destroy();
    state->handle = {};
    // A parent stopped while it waits takes its child with it.
    if (auto child = state->awaited.lock(); child && child->parent.lock() == state) Stop(child);
    if (!completed) return;
    auto parent = state->parent.lock();
    // Only a completed child resumes its parent right here. After a stopped or failed child, the
    // parent goes on in a later routine pass, where IsDue sees the child finished.
    if (parent && !parent->finished && !parent->running && parent->wait == RoutineState::Wait::Routine &&
        parent->awaited.lock() == state)
        Resume(parent);
}

void World::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    if (state->running)
        state->stopRequested = true;
    else
        Finish(state, false);
}

void World::StopAllOf(const Component* owner) {
    for (auto& s : std::vector(m_routines))
        if (s->owner == owner && !s->finished) Stop(s);
}

void World::AddInvoke(Component* owner, std::function<void()> fn, float seconds) {
    // Due in scaled time: added at 10.0 with 0.5 seconds, the call runs in the first frame whose
    // time reaches 10.5, and it stands still while timeScale is 0.
    m_invokes.push_back({owner, owner->Token(), Time::time + seconds, std::move(fn)});
}

void World::CancelInvokes(const Component* owner) {
    std::erase_if(m_invokes, [owner](const InvokeEntry& e) { return e.owner == owner; });
}

bool World::IsDue(const RoutineState& s) const {
    using W = RoutineState::Wait;
    // A routine that suspended in frame 12 is due in frame 13 at the earliest, so even a wait of
    // zero seconds lasts until the next frame.
    bool later = Time::frameCount > s.frame;
    switch (s.wait) {
        case W::NextFrame:
            return later;
        case W::Seconds:
            return later && Time::time >= s.deadline;
        case W::SecondsRealtime:
            return later && Time::unscaledTime >= s.deadline;
        case W::Until:
            return later && s.condition && s.condition();
        case W::Routine: {
            auto awaited = s.awaited.lock();
            return !awaited || awaited->finished;
        }
        // End-of-frame waits land here too; RunEndOfFrame resumes those.
        default:
            return false;
    }
}

void World::RunRoutines() {
    for (auto& s : std::vector(m_routines)) {
        if (s->finished || s->running) continue;
        if (s->ownerToken.expired()) {
            Finish(s, false);
            continue;
        }
        // Stays false when the condition throws, so the routine keeps waiting and is asked again
        // next frame.
        bool due = false;
        Guard("routine condition", [&] { due = IsDue(*s); });
        if (due) Resume(s);
    }
    // Finished routines are dropped here rather than in Finish, which can run in the middle of a
    // pass.
    std::erase_if(m_routines, [](const auto& s) { return s->finished; });
}

void World::RunEndOfFrame() {
    // With the serial at 7 here, a routine that waits for the end of the frame again during this
    // pass gets 8 or more and is left for the next frame.
    uint64_t passStart = m_serial;
    for (auto& s : std::vector(m_routines))
        if (!s->finished && !s->running && s->wait == RoutineState::Wait::EndOfFrame &&
            s->serial <= passStart)
            Resume(s);
    std::erase_if(m_routines, [](const auto& s) { return s->finished; });
}

void World::RunInvokes() {
    // Due calls are collected before any runs, since a call may add invokes. They run in the order
    // they were added, not by due time, and a token is checked again because an earlier call may
    // have destroyed the owner.
    std::vector<InvokeEntry> due;
    std::erase_if(m_invokes, [&](InvokeEntry& e) {
        if (e.token.expired()) return true;
        if (Time::time < e.due) return false;
        due.push_back(std::move(e));
        return true;
    });
    for (auto& e : due)
        if (!e.token.expired()) Guard("Invoke", e.fn);
}

// ---- the frame ---------------------------------------------------------------------------

const std::vector<Component*>& World::ActiveComponents() const {
    if (m_activeVersion == m_version) return m_active;
    std::vector<Component*>& out = m_active;
    out.clear();
    std::vector<const Object*> stack;
    // Pushed in reverse so that the stack pops them in tree order, a parent's components before
    // its children's. An inactive object hides its whole subtree.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (!o->m_activeSelf) continue;
        for (auto& c : o->m_components)
            if (c->m_enabled && !c->m_destroyed) out.push_back(c.get());
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(it->get());
    }
    m_activeVersion = m_version;
    return out;
}

void World::RunStarts() {
    std::vector<Ref<Component>> pending;
    for (Component* c : ActiveComponents())
        if (!c->m_started) pending.emplace_back(c);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->m_started || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated and the component still gets
        // its updates.
        c->m_started = true;
        Guard("Start", [c] { c->Start(); });
    }
}

void World::RunUpdates() {
    std::vector<Ref<Component>> active;
    // A component added during this frame's updates is not in this list; its Start comes first,
    // next frame.
    for (Component* c : ActiveComponents())
        if (c->m_started) active.emplace_back(c);
    for (auto& ref : active) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Guard("Update", [c] { c->Update(); });
    }
}

void World::Step(float unscaledDelta) {
    Time::unscaledDeltaTime = unscaledDelta;
    // Only the scaled clock is capped: a stall of 0.5 s at timeScale 1 moves `time` by a third of
    // a second but `unscaledTime` by the full 0.5.
    Time::deltaTime = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += unscaledDelta;
    ++Time::frameCount;

    m_phase = FramePhase::Input;
    if (inputHook) Guard("input", inputHook);
    m_phase = FramePhase::Start;
    RunStarts();
    m_phase = FramePhase::Update;
    RunUpdates();
    m_phase = FramePhase::Routines;
    for (auto& hook : std::vector(beforeRoutines)) Guard("asset reads", hook);
    RunInvokes();
    RunRoutines();
    m_phase = FramePhase::EndOfFrame;
    RunEndOfFrame();
    m_phase = FramePhase::Destroy;
    FlushDestroys();
    // Moved out first, so work deferred by one of these calls waits for the next frame.
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (auto& fn : deferred) Guard("scene change", fn);
    // Clears what the scene changes queued, and what the first flush left over, before the frame
    // is drawn.
    FlushDestroys();
    m_phase = FramePhase::Render;
    if (renderHook) Guard("render", renderHook);
    m_phase = FramePhase::Idle;
}

}  // namespace host
