#include "host/input/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/Object.h"
#include "host/input/EventSystem.h"
#include "host/render/TreeWalk.h"
#include "host/ui/BackControl.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/FocusRing.h"
#include "host/ui/LinkStops.h"
#include "host/ui/Mask.h"
#include "host/ui/NewestFirst.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace host {

namespace {

struct FocusState {
    Ref<Button> focused;
    bool shown = false;
    Ref<Object> ring;
    Rect lastRect;      // where the focused button was last seen
    Ref<Button> moved;  // a button that went while focused; it gets the ring back if it returns
};

FocusState& F() {
    static FocusState s;
    return s;
}

// Above everything the game draws.
constexpr int kRingSortingOrder = 1'000'000;

struct Found {
    KeyboardFocus::Target target;
    Rect clip;
    const Object* modal = nullptr;  // the innermost open sheet it lies in
};

void Collect(Object* o, const NodeTransform& parent, Rect clip, ScrollRect* scroll, Rect scrollView,
             int depth, const Object* modal, std::vector<Found>& out) {
    if (!o->activeSelf()) return;
    if (Modal* m = o->GetComponent<Modal>(); m && m->enabled()) modal = o;
    NodeTransform node = parent.Child(*o->transform());
    if (node.degenerate()) return;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->isActiveAndEnabled() && !g->blocksRaycasts) return;
    const Rect r = node.CanvasRect();
    if (Button* b = o->GetComponent<Button>();
        b && b->isActiveAndEnabled() && b->IsInteractable() && !o->GetComponent<Backdrop>()) {
        KeyboardFocus::Target t;
        t.button = b, t.rect = r, t.scroll = scroll, t.scrollView = scrollView, t.depth = depth;
        out.push_back({t, clip, modal});
    }
    if (Mask* m = o->GetComponent<Mask>(); m && m->isActiveAndEnabled()) clip = Intersect(clip, r);
    if (ScrollRect* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled() && s->content)
        scroll = s, scrollView = clip;
    // Outside every list, what is clipped away cannot be reached at all.
    if (!scroll && (clip.width <= 0 || clip.height <= 0)) return;
    for (size_t i = 0; i < o->childCount(); ++i)
        Collect(o->GetChild(i), node, clip, scroll, scrollView, depth + 1, modal, out);
}

// The object whose click handler a tap on `hit` reaches, as the EventSystem finds it.
Object* ClickTarget(Object* hit) {
    // The hit may be a label inside a button, so this climbs to the nearest object with an enabled
    // click handler. A handler nested inside the button therefore takes the tap instead of it.
    for (Object* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// A link's stop is reached where a tap reaches the label it marks.
bool Reaches(Vec2 p, const Object* target) {
    Object* reached = ClickTarget(EventSystem::Raycast(p));
    return reached == target || (reached && target->GetComponent<LinkStop>() && reached == target->parent());
}

// The centre of what shows first; when something lies over it, any other part that shows.
bool FindTapPoint(const Rect& visible, const Object* target, Vec2& point) {
    if (visible.width <= 0 || visible.height <= 0) return false;
    if (Reaches(visible.center(), target)) return point = visible.center(), true;
    // The grid keeps a tenth away from each edge: a visible width of 100 is probed at 10, 30, 50,
    // 70 and 90. Rows run from the bottom up, as canvas y does.
    constexpr int kSteps = 5;
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i) {
            const Vec2 p{visible.x + visible.width * (0.1f + 0.8f * float(i) / (kSteps - 1)),
                         visible.y + visible.height * (0.1f + 0.8f * float(j) / (kSteps - 1))};
            if (Reaches(p, target)) return point = p, true;
        }
    return false;
}

// Needs a target with a list. Only the centre of the view is probed, so a dialog lying over that
// point rules out the rows that need scrolling.
bool ListReachable(const KeyboardFocus::Target& t) {
    if (t.scrollView.width <= 0 || t.scrollView.height <= 0) return false;
    Object* hit = EventSystem::Raycast(t.scrollView.center());
    Object* list = t.scroll->gameObject();
    return hit && (hit == list || hit->IsChildOf(list));
}

// Every button a tap could reach, in draw order.
std::vector<KeyboardFocus::Target> Reachable(bool backdrops) {
    std::vector<Found> found;
    const Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
    for (Object* root : RootsInDrawOrder())
        if (!root->isDestroyed())
            Collect(root, NodeTransform::Canvas(), screen, nullptr, {}, 0, nullptr, found);
    std::vector<KeyboardFocus::Target> out;
    const Object* modal = nullptr;  // the open sheet drawn last, which holds the keyboard
    for (Found& f : found) {
        KeyboardFocus::Target& t = f.target;
        Rect visible = Intersect(t.rect, f.clip);
        // A dimming layer that closes a dialog when tapped anywhere is not a control to stop on.
        if (!backdrops && visible.width * visible.height >= 0.9f * kCanvasWidth * kCanvasHeight) continue;
        t.reachable = FindTapPoint(visible, t.button->gameObject(), t.point);
        if (!t.reachable && !(t.scroll && ListReachable(t))) continue;
        if (f.modal) modal = f.modal;
        out.push_back(t);
    }
    if (modal)
        std::erase_if(out, [modal](const KeyboardFocus::Target& t) {
            const Object* o = t.button->gameObject();
            return o != modal && !o->IsChildOf(modal);
        });
    return out;
}

int IndexOf(const std::vector<KeyboardFocus::Target>& targets, const Button* b) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].button == b) return int(i);
    return -1;
}

// Shifts the content vertically by the least that shows the row. With a view from 100 to 500, a
// row at 40 to 120 moves up 60, and one at 480 to 560 moves down 60. A row taller than the view
// gets its top edge aligned.
void ScrollIntoView(const KeyboardFocus::Target& t) {
    RectTransform* content = t.scroll->content;
    const Rect& view = t.scrollView;
    float dy = 0;
    if (t.rect.yMax() > view.yMax() || t.rect.height > view.height)
        dy = view.yMax() - t.rect.yMax();
    else if (t.rect.y < view.y)
        dy = view.y - t.rect.y;
    if (dy == 0) return;
    t.scroll->StopMovement();
    Vec2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x, p.y + dy});
}

Object* Ring() {
    FocusState& s = F();
    if (Object* ring = s.ring.Get(); ring && !ring->isDestroyed()) return ring;
    Object* ring = Object::Create("KeyboardFocusRing");
    DontDestroyOnLoad(ring);
    ring->AddComponent<Canvas>()->SetSortingOrder(kRingSortingOrder);
    RectTransform* rt = ring->transform();
    // Anchors and pivot sit at the bottom-left corner so that PlaceRing can use canvas coordinates
    // directly as the anchored position.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    auto* g = ring->AddComponent<FocusRing>();
    // The ring lies above everything, so as a raycast target it could take the hits meant for the
    // button under it.
    g->raycastTarget = false;
    s.ring = ring;
    return ring;
}

void PlaceRing(const Button& button, const Rect& r) {
    Object* ring = Ring();
    const FocusRingStyle& style = KeyboardFocus::ringStyle;
    auto* g = ring->GetComponent<FocusRing>();
    // Both tones stand outside the control, so neither hides its edge.
    const float pad = style.padding + 2 * style.thickness;
    g->thickness = style.thickness;
    const Image* face = button.gameObject()->GetComponent<Image>();
    g->cornerRadius = (face && face->cornerRadius() > 0 ? face->cornerRadius() : style.cornerRadius) + pad;
    g->SetColor(style.colour);
    g->inner = style.inner;
    ring->transform()->SetAnchoredPosition({r.x - pad, r.y - pad});
    ring->transform()->SetSizeDelta({r.width + 2 * pad, r.height + 2 * pad});
    if (!ring->activeSelf()) ring->SetActive(true);
}

void HideRing() {
    // Reads the stored reference instead of calling Ring(), which would create a ring just to hide
    // it.
    if (Object* ring = F().ring.Get(); ring && ring->activeSelf()) ring->SetActive(false);
}

void Tap(Vec2 p) {
    EventSystem::PointerDown(p);
    EventSystem::PointerUp(p);
}

}  // namespace

namespace {

int Row(const Rect& r) { return int(std::floor((kCanvasHeight - r.yMax()) / 16)); }

bool Before(const Rect& a, const Rect& b) {
    if (Row(a) != Row(b)) return Row(a) < Row(b);
    return a.x < b.x;
}

bool IsBanner(const KeyboardFocus::Target& t) {
    return t.button->gameObject()->GetComponentInParent<NewestFirst>() != nullptr;
}

}  // namespace

std::vector<KeyboardFocus::Target> KeyboardFocus::Targets() {
    std::vector<Target> targets = Reachable(false);
    // Arrivals come before everything else, the newest (on top) first.
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        if (IsBanner(a) != IsBanner(b)) return IsBanner(a);
        return Before(a.rect, b.rect);
    });
    return targets;
}

Button* KeyboardFocus::Focused() { return F().focused.Get(); }
bool KeyboardFocus::RingShown() { return F().shown && F().focused.Get(); }

void KeyboardFocus::Focus(const Target& t) {
    FocusState& s = F();
    s.focused = t.button;
    s.lastRect = t.rect;
    s.shown = true;
    if (!t.reachable && t.scroll) ScrollIntoView(t);
    Frame();
    if (onFocus) onFocus(t.button);
}

void KeyboardFocus::Next() {
    std::vector<Target> targets = Targets();
    if (targets.empty()) return Clear();
    // Without a shown ring, or when its button is no longer a target, the index is -1 and Next
    // starts at the first target. From the last of three, (2 + 1) % 3 wraps to 0.
    const int i = RingShown() ? IndexOf(targets, Focused()) : -1;
    Focus(targets[size_t(i + 1) % targets.size()]);
}

void KeyboardFocus::Previous() {
    std::vector<Target> targets = Targets();
    if (targets.empty()) return Clear();
    const int n = int(targets.size());
    const int i = RingShown() ? IndexOf(targets, Focused()) : -1;
    Focus(targets[size_t(i < 0 ? n - 1 : (i - 1 + n) % n)]);
}

void KeyboardFocus::Activate() {
    // With no ring showing, Enter only brings it up and taps nothing.
    if (!RingShown()) return Next();
    std::vector<Target> targets = Targets();
    const int i = IndexOf(targets, Focused());
    if (i < 0) return Clear();
    // A list row that scrolled into view in this frame is reached at its new place.
    Target t = targets[size_t(i)];
    if (!t.reachable) {
        ScrollIntoView(t);
        Vec2 p;
        // The rectangle in t dates from before the scroll, so the button's place is read again. If
        // no point reaches it even now, nothing is tapped and the focus stays.
        const Rect visible = Intersect(t.button->transform()->worldRect(), t.scrollView);
        if (!FindTapPoint(visible, t.button->gameObject(), p)) return;
        t.point = p;
    }
    Tap(t.point);
}

namespace {

std::optional<KeyboardFocus::Target> BackOnScreen() {
    std::optional<KeyboardFocus::Target> best;
    // Backdrops are included because one may itself be the back control. The deepest wins, and on
    // equal depth the one later in draw order, hence >=.
    for (const KeyboardFocus::Target& t : Reachable(true))
        if (t.reachable && t.button->GetComponent<BackControl>() && (!best || t.depth >= best->depth))
            best = t;
    return best;
}

}  // namespace

Button* KeyboardFocus::BackTarget() {
    auto t = BackOnScreen();
    return t ? t->button : nullptr;
}

void KeyboardFocus::Back() {
    if (auto t = BackOnScreen()) Tap(t->point);
}

ScrollRect* KeyboardFocus::ReadingView() {
    if (Button* b = RingShown() ? Focused() : nullptr)
        for (Object* o = b->gameObject(); o; o = o->parent())
            if (auto* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled() && s->content) return s;
    ScrollRect* best = nullptr;
    float bestArea = 0;
    for (Object* root : RootsInDrawOrder()) {
        if (root->isDestroyed() || !root->activeInHierarchy()) continue;
        for (ScrollRect* s : root->GetComponentsInChildren<ScrollRect>()) {
            if (!s->isActiveAndEnabled() || !s->content || s->hiddenHeight() <= 0) continue;
            const Rect view = s->transform()->worldRect();
            Object* hit = EventSystem::Raycast(view.center());
            if (!hit || !(hit == s->gameObject() || hit->IsChildOf(s->gameObject()))) continue;
            // The later drawn of two alike is the one on top.
            if (view.width * view.height >= bestArea) best = s, bestArea = view.width * view.height;
        }
    }
    return best;
}

bool KeyboardFocus::ScrollsAtEnd(int direction) {
    const std::vector<Target> targets = Targets();
    const int i = RingShown() ? IndexOf(targets, Focused()) : -1;
    const int edge = direction > 0 ? int(targets.size()) - 1 : 0;
    if (!targets.empty() && i != edge) return false;
    ScrollRect* s = ReadingView();
    if (!s) return false;
    const float at = s->verticalNormalizedPosition();
    if (direction > 0 ? at <= 0.001f : at >= 0.999f) return false;
    // A few lines at a time.
    constexpr float kStep = 160;
    s->ScrollBy(float(direction) * kStep);
    if (onRead) onRead(s);
    return true;
}

void KeyboardFocus::Page(int direction) {
    ScrollRect* s = ReadingView();
    if (!s) return;
    // A page less a line or two, so that the reader keeps their place.
    const float page = 0.85f * s->transform()->worldRect().height;
    s->ScrollBy(float(direction) * page);
    if (onRead) onRead(s);
}

void KeyboardFocus::ToEdge(bool end) {
    if (ScrollRect* s = ReadingView()) {
        s->StopMovement();
        s->SetVerticalNormalizedPosition(end ? 0.f : 1.f);
        if (onRead) onRead(s);
    }
}

void KeyboardFocus::Clear() {
    F().focused = nullptr;
    F().moved = nullptr;
    F().shown = false;
    HideRing();
}

void KeyboardFocus::OnKeyDown(KeyCode key, bool shiftHeld) {
    // The player has moved on from where the ring was taken away.
    if (key != KeyCode::Shift) F().moved = nullptr;
    switch (key) {
        case KeyCode::Tab:
            return shiftHeld ? Previous() : Next();
        case KeyCode::DownArrow:
            return ScrollsAtEnd(1) ? void() : Next();
        case KeyCode::RightArrow:
            return Next();
        case KeyCode::UpArrow:
            return ScrollsAtEnd(-1) ? void() : Previous();
        case KeyCode::LeftArrow:
            return Previous();
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            return Activate();
        case KeyCode::Escape:
            return Back();
        case KeyCode::PageDown:
        case KeyCode::Space:
            return Page(1);
        case KeyCode::PageUp:
            return Page(-1);
        case KeyCode::Home:
            return ToEdge(false);
        case KeyCode::End:
            return ToEdge(true);
        default:
            return;
    }
}

bool KeyboardFocus::Present(Button* b) {
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable() || b->GetComponent<Backdrop>()) return false;
    const Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
    Vec2 point;
    if (FindTapPoint(Intersect(b->transform()->worldRect(), screen), b->gameObject(), point)) return true;
    // A row scrolled out of its list is still where the ring may stand.
    return b->gameObject()->GetComponentInParent<ScrollRect>() && IndexOf(Targets(), b) >= 0;
}

void KeyboardFocus::Frame() {
    FocusState& s = F();
    Button* b = s.shown ? s.focused.Get() : nullptr;
    // Checked cheaply every frame; the list of targets is made only when it is back.
    if (Button* back = s.moved.Get(); back && back != b && Present(back)) {
        const std::vector<Target> targets = Targets();
        if (const int i = IndexOf(targets, back); i >= 0) {
            s.moved = nullptr;
            return Focus(targets[size_t(i)]);
        }
    }
    if (!s.shown) return;
    if (Present(b)) {
        s.lastRect = b->transform()->worldRect();
        return PlaceRing(*b, s.lastRect);
    }
    // Gone (closed, covered, switched off): the ring moves to what now stands first after where
    // it was, and no ring is left around empty space.
    if (b) s.moved = b;
    const std::vector<Target> targets = Targets();
    if (targets.empty()) {
        // Nothing to stand on: hidden until a key is pressed, or the control comes back.
        s.focused = nullptr, s.shown = false;
        return HideRing();
    }
    const Target* next = &targets.back();
    for (const Target& t : targets)
        if (!IsBanner(t) && !Before(t.rect, s.lastRect)) {
            next = &t;
            break;
        }
    Focus(*next);
}

}  // namespace host
