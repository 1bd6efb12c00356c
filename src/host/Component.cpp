/*
 * Keeps a component's enabled flag in step with its callbacks and ties its routines and delayed
 * invokes to it. The flags live on the component, while routines and invokes are handed to the
 * World with this component as their owner. Callbacks run through World::Guard.
 */
#include "host/Component.h"

#include "host/Log.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/ui/RectTransform.h"

namespace host {

RectTransform* Component::transform() const { return m_object ? m_object->transform() : nullptr; }

const std::string& Component::name() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no object.
    static const std::string none;
    return m_object ? m_object->name() : none;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the early return: on an inactive object the flag alone changes, and OnEnable
    // waits for the object's activation.
    m_enabled = enabled;
    if (!m_object || !m_object->activeInHierarchy() || m_destroyed) return;
    if (enabled && !m_enabledCalled) {
        if (!m_awoken) {
            m_awoken = true;
            World::Guard("Awake", [this] { Awake(); });
        }
        // Set before the callback, so a SetEnabled(false) inside OnEnable still gets its
        // OnDisable.
        m_enabledCalled = true;
        World::Guard("OnEnable", [this] { OnEnable(); });
    } else if (!enabled && m_enabledCalled) {
        m_enabledCalled = false;
        World::Guard("OnDisable", [this] { OnDisable(); });
    }
    Invalidate();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (m_destroyed || !m_object || !m_object->activeInHierarchy()) {
        Log::Error("Routine '" + name() + "' could not be started because its object is inactive");
        h.destroy();
        return {};
    }
    return World::Get().Start(this, h);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle to another component's routine is ignored.
    if (auto s = handle.State(); s && s->owner == this) World::Get().Stop(s);
}

void Component::StopAllRoutines() { World::Get().StopAllOf(this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
    World::Get().AddInvoke(this, std::move(fn), seconds);
}

void Component::CancelInvoke() { World::Get().CancelInvokes(this); }

}  // namespace host
