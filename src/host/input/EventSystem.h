#pragma once
#include <vector>

#include "host/Math.h"
#include "host/Ref.h"

namespace host {

class Object;
class Graphic;

// One pointer's state as handlers see it. Positions are canvas points (1080 x 2160, y up).
struct PointerEventData {
    Vec2 position, pressPosition, delta;
    Vec2 scrollDelta;          // wheel notches; y > 0 is away from the user
    Ref<Object> pointerEnter;  // topmost raycast target under the pointer
    Ref<Object> pointerPress;  // what took the press
    Ref<Object> pointerDrag;   // what is being dragged
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
};

// Components receive pointer events by implementing these. An event goes to the nearest
// object, at or above the topmost raycast target under the pointer, that has an active and
// enabled component implementing the interface; every such component on that object gets it.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

struct RaycastHit {
    Graphic* graphic = nullptr;
    Object* gameObject = nullptr;
};

// Routes the pointer to the UI: hit testing in reverse draw order, press, click, drag, wheel.
class EventSystem {
public:
    // Every raycast target under a canvas point, topmost first. Targets outside an enclosing
    // Mask, under a CanvasGroup that lets raycasts through, or inactive are not hit.
    static std::vector<RaycastHit> RaycastAll(Vec2 point);
    static Object* Raycast(Vec2 point);

    // Pointer movement beyond this many canvas units turns a press into a drag.
    static inline float dragThreshold = 24;

    static void PointerDown(Vec2 point);
    static void PointerMove(Vec2 point);
    static void PointerUp(Vec2 point);
    static void Wheel(Vec2 point, Vec2 notches);
    static bool pointerHeld();
    static const PointerEventData& pointer();
    // Forgets the pointer state (a world reset).
    static void Reset();
};

}  // namespace host
