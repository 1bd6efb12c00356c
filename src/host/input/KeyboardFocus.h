#pragma once
#include <functional>
#include <vector>

#include "host/Math.h"
#include "host/Ref.h"
#include "host/input/Input.h"
#include "host/ui/Image.h"

namespace host {

class Button;
class Object;
class ScrollRect;

// Two tones, one light and one dark, so that the ring stands out on every colour: whatever the
// control and its surround, one of them contrasts with it by more than 4.5:1.
struct FocusRingStyle {
    Color colour = Color::RGB8(0, 122, 255);  // the outer tone
    float thickness = 8;                      // of each tone
    float cornerRadius = 28;                  // for a control with no rounded face of its own
    float padding = 6;                        // how far the ring stands outside the button
    Color inner = Color::White();             // the tone next to the control
};

// Keyboard play: Tab and the arrow keys move a visible ring over what a finger could tap,
// Enter taps it, Escape taps the way back (a BackControl). Taps go through the EventSystem,
// so a key does exactly what the finger would.
class KeyboardFocus {
public:
    // A button a finger could reach now, or by scrolling the list that holds it.
    struct Target {
        Button* button = nullptr;
        Rect rect;                     // its canvas rectangle
        bool reachable = false;        // a tap lands on it at `point` without scrolling
        Vec2 point;                    // where a tap reaches it
        ScrollRect* scroll = nullptr;  // the innermost list it scrolls in, if any
        Rect scrollView;               // that list's visible rectangle
        int depth = 0;                 // its depth in the tree
    };

    // The look of the ring; layouts set it to the game's colours.
    static inline FocusRingStyle ringStyle;
    // Told each time the ring lands on a button (read aloud listens).
    static inline std::function<void(Button*)> onFocus;
    // Told when keys scroll text: the reading focus has moved to what is now in view.
    static inline std::function<void(ScrollRect*)> onRead;

    // Every target in reading order: top to bottom, then left to right.
    static std::vector<Target> Targets();
    static Button* Focused();
    static bool RingShown();

    // What a key does; called by Input for each key that goes down, in order.
    static void OnKeyDown(KeyCode key, bool shiftHeld);
    // Moves the ring to follow its button (slides, scrolls) or hides it when the button went.
    static void Frame();

    static void Next();
    static void Previous();
    static void Activate();  // Enter
    // PageUp/PageDown (and Space), Home/End: the text in view scrolls, whether or not anything
    // in it can be focused; it is the focused control's list, else the largest list in reach.
    static void Page(int direction);
    static void ToEdge(bool end);
    static ScrollRect* ReadingView();
    // Down on the last control (Up on the first) reads on through text that goes further,
    // before the ring wraps round: text with nothing to focus in it is still read by arrows.
    static bool ScrollsAtEnd(int direction);
    static void Back();  // Escape
    // The back control Escape would tap now, if any.
    static Button* BackTarget();
    // Forgets the focus and hides the ring; a pointer press does this.
    static void Clear();

private:
    static void Focus(const Target& target);
    // Still there for a finger: active, tappable and not covered.
    static bool Present(Button* button);
};

}  // namespace host
