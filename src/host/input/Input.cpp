/*
 * Collects pointer and key events in a queue and applies them in order once per frame. Each queued
 * event first makes sure the current world has the input hook, which runs Frame. Frame clears the
 * one-frame flags, lets the pump add events, then drains the queue through Apply, which updates
 * the polled state and passes each event on to EventSystem or KeyboardFocus. The getters only read
 * that state, so their answers change as the queue is drained.
 */
#include "host/input/Input.h"

#include <array>
#include <deque>
#include <variant>

#include "host/Object.h"
#include "host/World.h"
#include "host/input/EventSystem.h"
#include "host/input/KeyboardFocus.h"
#include "host/speech/Speech.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {

struct PointerEvent {
    enum Kind { Down, Move, Up, Wheel } kind;
    Vec2 point, notches;
};
struct KeyEvent {
    KeyCode key;
    bool down;
};
using Event = std::variant<PointerEvent, KeyEvent>;

// The held flags last until a release; down, up and wheel last until the next Frame. A world reset
// clears all but the pump and the last mouse position.
struct InputState {
    std::deque<Event> queue;
    std::array<bool, size_t(KeyCode::Count)> held{}, down{}, up{};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vec2 mouse{kCanvasWidth / 2, kCanvasHeight / 2};
    Vec2 wheel;
    std::function<void()> pump;
};

InputState& S() {
    static InputState s;
    return s;
}

void Apply(const Event& e) {
    InputState& s = S();
    if (auto* k = std::get_if<KeyEvent>(&e)) {
        size_t i = size_t(k->key);
        if (i >= s.held.size()) return;
        // A repeated down for a key already held is no new press, and an up for a key not held is
        // ignored. Down and up in one frame set both flags and leave held false.
        const bool pressed = k->down && !s.held[i];
        if (pressed) s.down[i] = true;
        if (!k->down && s.held[i]) s.up[i] = true;
        s.held[i] = k->down;
        // Each press counts, even several in one frame (Tab, Tab, Enter).
        if (pressed) KeyboardFocus::OnKeyDown(k->key, s.held[size_t(KeyCode::Shift)]);
        return;
    }
    const auto& p = std::get<PointerEvent>(e);
    switch (p.kind) {
        case PointerEvent::Down:
            KeyboardFocus::Clear();  // a finger takes over from the keys
            s.mouse = p.point, s.mouseDown = s.mouseHeld = true;
            EventSystem::PointerDown(p.point);
            break;
        case PointerEvent::Move:
            s.mouse = p.point;
            EventSystem::PointerMove(p.point);
            break;
        case PointerEvent::Up:
            s.mouse = p.point, s.mouseUp = true, s.mouseHeld = false;
            EventSystem::PointerUp(p.point);
            break;
        case PointerEvent::Wheel:
            s.wheel = s.wheel + p.notches;
            EventSystem::Wheel(p.point, p.notches);
            break;
    }
}

void Push(Event e) {
    // Must come before the push: on a fresh world it empties the queue and would take the new
    // event with it.
    Input::EnsureInstalled();
    S().queue.push_back(e);
}

}  // namespace

bool Input::GetKeyDown(KeyCode k) { return size_t(k) < S().down.size() && S().down[size_t(k)]; }
bool Input::GetKeyUp(KeyCode k) { return size_t(k) < S().up.size() && S().up[size_t(k)]; }
bool Input::GetKey(KeyCode k) { return size_t(k) < S().held.size() && S().held[size_t(k)]; }
// Button 0 is the only one tracked; any other number reads as not pressed.
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().mouseUp; }
bool Input::GetMouseButton(int b) { return b == 0 && S().mouseHeld; }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }

void Input::QueuePointerDown(Vec2 p) { Push(PointerEvent{PointerEvent::Down, p, {}}); }
void Input::QueuePointerMove(Vec2 p) { Push(PointerEvent{PointerEvent::Move, p, {}}); }
void Input::QueuePointerUp(Vec2 p) { Push(PointerEvent{PointerEvent::Up, p, {}}); }
void Input::QueueWheel(Vec2 p, Vec2 notches) { Push(PointerEvent{PointerEvent::Wheel, p, notches}); }
void Input::QueueKeyDown(KeyCode k) { Push(KeyEvent{k, true}); }
void Input::QueueKeyUp(KeyCode k) { Push(KeyEvent{k, false}); }

void Input::TapAt(Vec2 p) {
    QueuePointerDown(p);
    QueuePointerUp(p);
}

void Input::PressKey(KeyCode k) {
    QueueKeyDown(k);
    QueueKeyUp(k);
}

void Input::Drag(Vec2 from, Vec2 to, int steps) {
    QueuePointerDown(from);
    // The last move lands on `to`: 4 steps from x = 0 to 400 give 100, 200, 300, 400. Zero or
    // fewer steps count as one.
    for (int i = 1; i <= std::max(steps, 1); ++i)
        QueuePointerMove(Vec2::Lerp(from, to, float(i) / std::max(steps, 1)));
    QueuePointerUp(to);
}

Object* Input::Find(const std::string& path) {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    // Roots may share a name, so the search goes on until one of them has an active object at the
    // path.
    for (Object* root : World::Get().Roots()) {
        if (root->name() != rootName || root->isDestroyed()) continue;
        Object* o = slash == std::string::npos ? root : root->Find(std::string_view(path).substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

bool Input::Tap(const Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    // The centre is taken now but the tap is applied later, so true means only that it was queued.
    TapAt(o->transform()->worldRect().center());
    return true;
}

bool Input::TapObject(const std::string& path) { return Tap(Find(path)); }

void Input::SetPump(std::function<void()> pump) { S().pump = std::move(pump); }

void Input::EnsureInstalled() {
    World& w = World::Get();
    // The hook doubles as the mark that this world is already set up.
    if (w.inputHook) return;
    // A fresh world: nothing from before the reset may leak into it.
    InputState& s = S();
    s.queue.clear();
    s.held = {}, s.down = {}, s.up = {};
    s.mouseHeld = s.mouseDown = s.mouseUp = false;
    s.wheel = {};
    EventSystem::Reset();
    KeyboardFocus::Clear();
    w.inputHook = [] { Input::Frame(); };
}

void Input::Frame() {
    InputState& s = S();
    s.down = {}, s.up = {};
    s.mouseDown = s.mouseUp = false;
    s.wheel = {};
    // Runs after the flags are cleared and before the queue is drained, so what it adds counts in
    // this frame.
    if (s.pump) s.pump();
    while (!s.queue.empty()) {
        // Copied and removed first, because a handler may queue more events or clear the queue.
        // Events queued meanwhile are applied in this same loop.
        Event e = s.queue.front();
        s.queue.pop_front();
        Apply(e);
    }
    // Runs even without events, since the focused button can vanish or move on its own.
    KeyboardFocus::Frame();
    Speech::Frame();
}

}  // namespace host
