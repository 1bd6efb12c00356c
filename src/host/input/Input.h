#pragma once
#include <functional>
#include <string>

#include "host/Math.h"

namespace host {

class Object;

enum class KeyCode {
    None,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,  // main row
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    KeypadEnter,
    Shift,  // either shift key
    Control,
    Alt,
    PageUp,
    PageDown,
    Home,
    End,
    Menu,  // a game controller's Start
    Count
};

// Pointer and keyboard, read in the frame's input phase. Queued events (from the window, or
// from tests and the built-in player) are applied in order at the start of the next frame:
// keys become "down in this frame" and pointer events go to the UI (EventSystem).
class Input {
public:
    static bool GetKeyDown(KeyCode key);  // went down in this frame
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);  // held
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetMouseButton(int button = 0);
    static Vec2 mousePosition();  // canvas point
    static Vec2 mouseScrollDelta();

    // Raw events; points are canvas points.
    static void QueuePointerDown(Vec2 point);
    static void QueuePointerMove(Vec2 point);
    static void QueuePointerUp(Vec2 point);
    static void QueueWheel(Vec2 point, Vec2 notches);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);

    // A tap (down and up at one point) in the next frame.
    static void TapAt(Vec2 point);
    // Taps the centre of an object's rectangle, found by path from a root ("Canvas/Panel/OK").
    // Whatever is topmost there takes the tap, as for a finger. False when no active object
    // has that path.
    static bool TapObject(const std::string& path);
    static bool Tap(const Object* object);
    // A press and release of a key in the next frame.
    static void PressKey(KeyCode key);
    // A drag from one point to another over `steps` moves, all in the next frame.
    static void Drag(Vec2 from, Vec2 to, int steps = 8);

    // The backend's event source, called at the start of each input phase.
    static void SetPump(std::function<void()> pump);
    // Puts the input phase into the frame loop if it is not there (again, after a reset).
    static void EnsureInstalled();
    // The input phase itself.
    static void Frame();
    static Object* Find(const std::string& path);
};

}  // namespace host
