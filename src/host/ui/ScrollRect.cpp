/*
 * Turns drags, wheel notches and normalised positions into the content's anchored position. Input
 * handlers and the per-frame tick propose a position, CalculateOffset corrects it so the content
 * still covers the view, and SetContentAnchoredPosition applies it and raises onValueChanged. The
 * drag handlers and the tick share the velocity: it is measured while a finger holds the content
 * and spent as a glide after release.
 */
#include "host/ui/ScrollRect.h"

#include <cmath>

#include "host/Object.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {
float& At(Vec2& v, int axis) { return axis ? v.y : v.x; }
float At(const Vec2& v, int axis) { return axis ? v.y : v.x; }
}  // namespace

void ScrollRect::OnEnable() { LayoutRebuilder::Register(this); }
void ScrollRect::OnDisable() {
    LayoutRebuilder::Unregister(this);
    // A drag cut off by disabling gets no further moves, and no old glide resumes on enabling.
    m_dragging = false;
    m_velocity = {0, 0};
}

RectTransform* ScrollRect::ViewRect() const { return viewport ? viewport : transform(); }

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = ViewRect()->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// The content's rectangle in the viewport's space; a content smaller than the viewport counts
// as viewport-sized, grown away from its pivot (a top-pivot list then sits at the top).
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!content) return {};
    RectTransform* view = ViewRect();
    Rect r = content->rect();
    // Two opposite corners are enough; the min and max below put them in order again if a negative
    // scale swaps them.
    Vec2 a = view->InverseTransformPoint(content->TransformPoint({r.xMin(), r.yMin()}));
    Vec2 b = view->InverseTransformPoint(content->TransformPoint({r.xMax(), r.yMax()}));
    Vec2 min{std::min(a.x, b.x), std::min(a.y, b.y)}, max{std::max(a.x, b.x), std::max(a.y, b.y)};
    Bounds v = ViewBounds();
    Vec2 size = max - min, center = (min + max) * 0.5f;
    Vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(v.size(), axis) - At(size, axis);
        if (excess > 0) {
            // Shifts the centre so that the edge at the pivot stays put. Content from -60 to 0
            // with pivot 1 in a view 100 high has excess 40: the centre goes from -30 to -50 and
            // the bounds become -100 to 0.
            At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(v.size(), axis);
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content) return 0;
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = At(c.size(), axis) - At(v.size(), axis);
    // With nothing hidden the division below has no meaning, so the answer is just one end or the
    // other.
    if (hidden <= 0.001f) return At(v.min, axis) > At(c.min, axis) + 0.001f ? 1.f : 0.f;
    return (At(v.min, axis) - At(c.min, axis)) / hidden;
}

float ScrollRect::hiddenHeight() const {
    if (!content) return 0;
    return std::max(0.f, ContentBounds().size().y - ViewBounds().size().y);
}

void ScrollRect::ScrollBy(float units) {
    const float hidden = hiddenHeight();
    if (hidden <= 0) return;
    StopMovement();
    // The hidden height turns units into a fraction: with 200 hidden, 50 units down from the top
    // goes from 1 to 0.75.
    SetVerticalNormalizedPosition(Clamp01(verticalNormalizedPosition() - units / hidden));
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content) return;
    if (movementType != MovementType::Unrestricted) value = Clamp01(value);
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = At(c.size(), axis) - At(v.size(), axis);
    // Where the content's lower edge must lie for this value; the position then moves by the
    // difference from where it lies now. With the view's edge at -100, 200 hidden and value 0.25
    // that is -150, so content starting at -300 moves by +150.
    float contentMin = At(v.min, axis) - value * hidden;
    Vec2 pos = content->anchoredPosition();
    float target = At(pos, axis) + contentMin - At(c.min, axis);
    if (std::abs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        content->SetAnchoredPosition(pos);
        At(m_velocity, axis) = 0;
        onValueChanged.Invoke({NormalizedPosition(0), NormalizedPosition(1)});
    }
}

// Returns what must be added to a proposed move so that no gap opens inside the view. With the
// view at -100 to 0 and content at -300 to 0, a vertical move of -20 would leave 20 uncovered at
// the top, so the offset is +20 and cancels it.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis ? vertical : horizontal)) continue;
        float min = At(c.min, axis) + At(delta, axis), max = At(c.max, axis) + At(delta, axis);
        // Keep the far edge at or beyond the viewport's: for y the top, for x the left.
        if (axis == 1) {
            float maxOffset = At(v.max, axis) - max, minOffset = At(v.min, axis) - min;
            if (maxOffset > 0.001f)
                At(offset, axis) = maxOffset;
            else if (minOffset < -0.001f)
                At(offset, axis) = minOffset;
        } else {
            float minOffset = At(v.min, axis) - min, maxOffset = At(v.max, axis) - max;
            if (minOffset < -0.001f)
                At(offset, axis) = minOffset;
            else if (maxOffset > 0.001f)
                At(offset, axis) = maxOffset;
        }
    }
    return offset;
}

// Needs a content, which the callers check. A disabled axis keeps its current value, and an
// unchanged position raises no event.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    Vec2 now = content->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position == now) return;
    content->SetAnchoredPosition(position);
    onValueChanged.Invoke({NormalizedPosition(0), NormalizedPosition(1)});
}

void ScrollRect::LateTick(float dt) {
    if (!content) return;
    Vec2 position = content->anchoredPosition();
    if (dt > 0 && !m_dragging && inertia && (m_velocity.x != 0 || m_velocity.y != 0)) {
        // Raising to the power of dt makes the glide independent of frame rate: at 0.135, two
        // ticks of half a second keep about 0.367 each, which multiplies to 0.135.
        float keep = std::pow(decelerationRate, dt);
        for (int axis = 0; axis < 2; ++axis) {
            At(m_velocity, axis) *= keep;
            // Decay alone would only creep towards zero; the cut-off lets atRest() become true.
            if (std::abs(At(m_velocity, axis)) < 1) At(m_velocity, axis) = 0;
            At(position, axis) += At(m_velocity, axis) * dt;
        }
    } else if (!m_dragging && !inertia) {
        m_velocity = {0, 0};
    }
    if (movementType != MovementType::Unrestricted) {
        Vec2 offset = CalculateOffset(position - content->anchoredPosition());
        // A glide that runs into an end stops there instead of pushing on every frame.
        if (offset.x != 0) m_velocity.x = 0;
        if (offset.y != 0) m_velocity.y = 0;
        position = position + offset;
    }
    SetContentAnchoredPosition(position);
    if (dt > 0 && m_dragging && inertia) {
        Vec2 now = content->anchoredPosition();
        Vec2 v = (now - m_prevPosition) / dt;
        // Blends the measured speed in over several ticks, with weight about 0.17 at 60 frames a
        // second, so one uneven frame doesn't set the glide. A finger held still lets the speed
        // fade before release.
        m_velocity = Vec2::Lerp(m_velocity, v, std::min(1.f, dt * 10));
    }
    // A tick with dt 0 leaves this alone, so the next timed tick measures the whole distance
    // moved.
    if (dt > 0) m_prevPosition = content->anchoredPosition();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    // From where the finger went down, so the content stays under it past the drag threshold.
    m_pointerStartLocal = ViewRect()->InverseTransformPoint(e.pressPosition);
    m_contentStartPosition = content->anchoredPosition();
    m_prevPosition = m_contentStartPosition;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || !content) return;
    Vec2 local = ViewRect()->InverseTransformPoint(e.position);
    // Measured from the start of the drag, not the last event: a finger 30 units past an end must
    // come back those 30 before the content moves.
    Vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    position = position + CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// The velocity is kept, and the next timed tick starts the glide from it.
void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // a notch away from the user shows what is above
    if (vertical && !horizontal) {
        // A view with one axis takes the stronger of the two deltas, so a sideways wheel also
        // scrolls a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    position = position + CalculateOffset(position - content->anchoredPosition());
    m_velocity = {0, 0};
    SetContentAnchoredPosition(position);
}

}  // namespace host
