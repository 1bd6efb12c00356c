/*
 * Turns raw pointer positions into press, drag, click and scroll calls on UI components. Each call
 * hit-tests the object tree, climbs from the topmost hit to the nearest object with a fitting
 * handler, and runs that object's handlers one by one under World::Guard. PointerDown fixes the
 * press, drag and click targets for the whole gesture; PointerMove and PointerUp work from those
 * and not from whatever lies under the pointer later. All of this lives in one static state, which
 * handlers receive by reference.
 */
#include "host/input/EventSystem.h"

#include "host/Object.h"
#include "host/World.h"
#include "host/render/TreeWalk.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {

struct PointerState {
    PointerEventData data;
    bool held = false;
    // Kept apart from pointerPress: a press may land on a child with a down handler while the
    // click belongs to a button above it.
    Ref<Object> clickTarget;
};

PointerState& State() {
    static PointerState s;
    return s;
}

// Walks parents before children, so hits come out in draw order, back to front. The clip is passed
// by value: a mask narrows it for its own subtree and leaves siblings alone.
void Collect(Object* o, const NodeTransform& parent, Rect clip, Vec2 p, std::vector<RaycastHit>& hits) {
    if (!o->activeSelf()) return;
    NodeTransform node = parent.Child(*o->transform());
    if (node.degenerate()) return;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->isActiveAndEnabled() && !g->blocksRaycasts) return;
    Rect r = node.CanvasRect();
    bool inside = r.Contains(p) && clip.Contains(p);
    // Tested before this object's own mask is applied, so that mask limits the children and not
    // the graphics beside it.
    for (Graphic* g : o->GetComponents<Graphic>())
        if (inside && g->raycastTarget && g->isActiveAndEnabled()) hits.push_back({g, o});
    if (Mask* m = o->GetComponent<Mask>(); m && m->isActiveAndEnabled()) {
        clip = Intersect(clip, r);
        if (!clip.Contains(p)) return;
    }
    for (size_t i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), node, clip, p, hits);
}

template <class I>
Object* GetEventHandler(Object* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

template <class I, class F>
bool Execute(Object* target, const char* what, F&& fn) {
    if (!target) return false;
    // Handlers may add, remove or destroy components, so the list is taken first and each entry is
    // checked again just before its turn.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components())
        if (dynamic_cast<I*>(c.get())) comps.emplace_back(c.get());
    bool any = false;
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Counts as handled even if the handler throws, since Guard swallows the exception.
        any = true;
        World::Guard(what, [&] { fn(*dynamic_cast<I*>(c)); });
    }
    return any;
}

}  // namespace

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 point) {
    std::vector<RaycastHit> hits;
    // Only the phone's screen can be touched: a point off the canvas reaches nothing drawn there.
    Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
    if (!screen.Contains(point)) return hits;
    for (Object* root : RootsInDrawOrder()) Collect(root, NodeTransform::Canvas(), screen, point, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Object* EventSystem::Raycast(Vec2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::pointerHeld() { return State().held; }
const PointerEventData& EventSystem::pointer() { return State().data; }

void EventSystem::Reset() { State() = {}; }

void EventSystem::PointerDown(Vec2 p) {
    PointerState& s = State();
    // A second press without a release first ends the old gesture at its last position, so its
    // handlers still get their up and end-drag calls.
    if (s.held) PointerUp(s.data.position);
    s.data = {};
    s.data.position = s.data.pressPosition = p;
    s.data.eligibleForClick = true;
    s.data.clickCount = 1;
    Object* hit = Raycast(p);
    s.data.pointerEnter = hit;
    s.held = true;
    // The drag target is chosen at the press, long before it is known whether the pointer will
    // move far enough.
    Object* drag = GetEventHandler<IDragHandler>(hit);
    s.data.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(drag, "pointer handler",
                                             [&](auto& h) { h.OnInitializePotentialDrag(s.data); });
    Object* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, "pointer handler", [&](auto& h) { h.OnPointerDown(s.data); });
    else
        press = GetEventHandler<IPointerClickHandler>(hit);
    s.data.pointerPress = press;
    s.clickTarget = GetEventHandler<IPointerClickHandler>(hit);
}

void EventSystem::PointerMove(Vec2 p) {
    PointerState& s = State();
    s.data.delta = p - s.data.position;
    s.data.position = p;
    if (!s.held) return;
    Object* drag = s.data.pointerDrag.Get();
    // Distance is measured from the press point, not the last move: with a threshold of 24, a
    // press at y 100 is still a press at y 123 and a drag at y 124. Without a drag target the
    // press stays eligible for a click however far it moves.
    if (drag && !s.data.dragging && (p - s.data.pressPosition).Length() >= dragThreshold) {
        s.data.dragging = true;
        s.data.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, "drag handler", [&](auto& h) { h.OnBeginDrag(s.data); });
        // A drag takes the gesture over: whatever was pressed is released without a click.
        if (Object* press = s.data.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, "pointer handler", [&](auto& h) { h.OnPointerUp(s.data); });
            s.data.pointerPress = nullptr;
        }
    }
    // The move that starts a drag also delivers its first OnDrag, right after OnBeginDrag.
    if (s.data.dragging && drag)
        Execute<IDragHandler>(drag, "drag handler", [&](auto& h) { h.OnDrag(s.data); });
}

void EventSystem::PointerUp(Vec2 p) {
    PointerState& s = State();
    if (!s.held) return;
    // A release away from the last known position counts as a move first, so it can still start a
    // drag and cancel the click.
    if (!(p == s.data.position)) PointerMove(p);
    Object* hit = Raycast(p);
    s.data.pointerEnter = hit;
    if (Object* press = s.data.pointerPress.Get())
        Execute<IPointerUpHandler>(press, "pointer handler", [&](auto& h) { h.OnPointerUp(s.data); });
    Object* clickTarget = s.clickTarget.Get();
    // A click needs press and release to lead to the same click handler; the hit graphics
    // themselves may differ.
    if (s.data.eligibleForClick && clickTarget && GetEventHandler<IPointerClickHandler>(hit) == clickTarget)
        Execute<IPointerClickHandler>(clickTarget, "click handler",
                                      [&](auto& h) { h.OnPointerClick(s.data); });
    if (s.data.dragging)
        if (Object* drag = s.data.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, "drag handler", [&](auto& h) { h.OnEndDrag(s.data); });
    // Cleared after the handlers, so during up, click and end-drag calls pointerHeld() is still
    // true.
    s.held = false;
    s.data.pointerPress = nullptr;
    s.data.pointerDrag = nullptr;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    s.clickTarget = nullptr;
}

void EventSystem::Wheel(Vec2 p, Vec2 notches) {
    PointerState& s = State();
    Object* hit = Raycast(p);
    s.data.scrollDelta = notches;
    Execute<IScrollHandler>(GetEventHandler<IScrollHandler>(hit), "scroll handler",
                            [&](auto& h) { h.OnScroll(s.data); });
    // The delta is set only while scroll handlers run, so later events do not carry old notches.
    s.data.scrollDelta = {0, 0};
}

}  // namespace host
