/*
 * Turns each co_await into a wait recorded on the routine's RoutineState, which World later checks
 * to decide when to resume it. Suspend stamps the frame and a serial and clears the old condition;
 * the awaitables then add their own deadline, condition or awaited routine, so Suspend has to come
 * first.
 */
#include "host/Routine.h"

#include "host/Time.h"
#include "host/World.h"

namespace host {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started (or never awaited) frees its frame and captured values.
    if (m_handle) m_handle.destroy();
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *World::Current(h); }

void Suspend(Routine::Handle h, RoutineState::Wait wait) {
    RoutineState& s = StateOf(h);
    s.wait = wait;
    s.frame = Time::frameCount;
    s.serial = World::Get().NextSerial();
    s.condition = nullptr;
}
}  // namespace

bool Routine::await_suspend(Handle parent) {
    RoutineState& ps = StateOf(parent);
    // The scheduler owns the child's frame from here on; without the release, ~Routine would
    // destroy it a second time.
    Handle child = Release();
    Suspend(parent, RoutineState::Wait::Routine);
    auto childState = World::Get().Start(ps.owner, child).State();
    if (!childState || childState->finished) return false;  // done in its first step: go straight on
    ps.awaited = childState;
    // Linked only after Start, so a child that finishes in its first step cannot resume a parent
    // that is still running.
    childState->parent = ps.self;
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto s = m_state.lock();
    return s && !s->finished;
}

void RoutineHandle::await_suspend(Routine::Handle waiter) {
    Suspend(waiter, RoutineState::Wait::Routine);
    // No parent link is set here: stopping the waiter leaves the awaited routine running, and the
    // waiter is resumed by polling.
    StateOf(waiter).awaited = m_state;
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineState::Wait::NextFrame); }

void Seconds::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineState::Wait::Seconds);
    // Seconds(0.5f) awaited at time 2.0 is due in the first later frame whose time is at least
    // 2.5.
    StateOf(h).deadline = Time::time + seconds;
}

void SecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineState::Wait::SecondsRealtime);
    StateOf(h).deadline = Time::unscaledTime + seconds;
}

void EndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineState::Wait::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) {
    Suspend(h, RoutineState::Wait::Until);
    StateOf(h).condition = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) {
    Suspend(h, RoutineState::Wait::Until);
    auto c = condition;
    StateOf(h).condition = [c] { return !c(); };
}

}  // namespace host
