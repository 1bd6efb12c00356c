/*
 * Computes where an object's rectangle lies from its anchors, pivot, anchoredPosition, sizeDelta
 * and scale. Reads climb the parent chain up to the canvas, and no result is stored, so there is
 * nothing to refresh when an ancestor changes. Writes to sizes, offsets and positions are
 * converted back into sizeDelta and anchoredPosition against the parent as it is at that moment.
 * Each stored field changes only through Assign, which decides whether Changed is called.
 */
#include "host/ui/RectTransform.h"

#include "host/Object.h"
#include "host/World.h"

namespace host {

RectTransform* RectTransform::parent() const {
    Object* p = m_owner ? m_owner->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

void RectTransform::Changed() { Invalidate(); }

namespace {
template <class T>
bool Assign(T& field, const T& value) {
    // Skipping equal values matters for layout: a pass that writes the same placement again
    // triggers no Invalidate.
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    if (Assign(m_anchorMin, v)) Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (Assign(m_anchorMax, v)) Changed();
}
void RectTransform::SetPivot(Vec2 v) {
    if (Assign(m_pivot, v)) Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (Assign(m_anchoredPosition, v)) Changed();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (Assign(m_sizeDelta, v)) Changed();
}
void RectTransform::SetLocalScale(Vec3 v) {
    if (Assign(m_localScale, v)) Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetPivot({0.5f, 0.5f});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parent()) return p->rect();
    return {0, 0, kCanvasWidth, kCanvasHeight};
}

Vec2 RectTransform::parentSize() const {
    Rect r = parentRect();
    return {r.width, r.height};
}

Rect RectTransform::RectIn(Vec2 ps) const {
    // With a parent 1080 wide, anchors 0 to 1 and sizeDelta -40, the width is 1040; a pivot of 0.5
    // then puts the left edge at -520.
    float w = ps.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x;
    float h = ps.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y;
    return {-m_pivot.x * w, -m_pivot.y * h, w, h};
}

Rect RectTransform::rect() const { return RectIn(parentSize()); }

Vec2 RectTransform::LocalPositionIn(const Rect& pr) const {
    float ax = m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x;
    float ay = m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y;
    return {pr.x + pr.width * ax + m_anchoredPosition.x, pr.y + pr.height * ay + m_anchoredPosition.y};
}

void RectTransform::SetWidth(float width) {
    Vec2 ps = parentSize();
    // Solves RectIn for sizeDelta: width 300 in a parent of 1080 with anchors 0 to 1 stores -780.
    // With such stretched anchors, a later change of the parent's size changes the width again.
    SetSizeDelta({width - ps.x * (m_anchorMax.x - m_anchorMin.x), m_sizeDelta.y});
}

void RectTransform::SetHeight(float height) {
    Vec2 ps = parentSize();
    SetSizeDelta({m_sizeDelta.x, height - ps.y * (m_anchorMax.y - m_anchorMin.y)});
}

Vec2 RectTransform::offsetMin() const { return m_anchoredPosition - m_sizeDelta.Scale(m_pivot); }
Vec2 RectTransform::offsetMax() const {
    return m_anchoredPosition + m_sizeDelta.Scale(Vec2{1 - m_pivot.x, 1 - m_pivot.y});
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the lower-left corner and keeps offsetMax fixed. With pivot 0.5, sizeDelta 100 and
    // position 0, going from -50 to -30 gives offset 20, size 80 and position 10, so the far
    // corner stays at 50. The offset is taken first because both writes below alter offsetMin.
    Vec2 offset = v - offsetMin();
    SetSizeDelta(m_sizeDelta - offset);
    SetAnchoredPosition(m_anchoredPosition + offset.Scale(Vec2{1 - m_pivot.x, 1 - m_pivot.y}));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    SetSizeDelta(m_sizeDelta + offset);
    SetAnchoredPosition(m_anchoredPosition + offset.Scale(m_pivot));
}

Vec3 RectTransform::localPosition() const { return LocalPositionIn(parentRect()); }

void RectTransform::SetLocalPosition(Vec3 p) {
    Vec3 now = localPosition();
    // The anchor reference point does not move, so shifting anchoredPosition by the difference is
    // enough; z is ignored.
    SetAnchoredPosition(m_anchoredPosition + Vec2{p.x - now.x, p.y - now.y});
}

Vec3 RectTransform::lossyScale() const {
    Vec3 s = m_localScale;
    for (RectTransform* p = parent(); p; p = p->parent())
        s = {s.x * p->m_localScale.x, s.y * p->m_localScale.y, s.z * p->m_localScale.z};
    return s;
}

Vec2 RectTransform::TransformPoint(Vec2 local) const {
    Vec3 lp = localPosition();
    Vec2 inParent{lp.x + local.x * m_localScale.x, lp.y + local.y * m_localScale.y};
    RectTransform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec2 RectTransform::InverseTransformPoint(Vec2 world) const {
    RectTransform* p = parent();
    // Undoes TransformPoint from the root downward: the ancestors' transforms come off first, then
    // this object's own position and scale.
    Vec2 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 lp = localPosition();
    // A zero scale is treated as 1 to avoid dividing by zero.
    float sx = m_localScale.x == 0 ? 1 : m_localScale.x;
    float sy = m_localScale.y == 0 ? 1 : m_localScale.y;
    return {(inParent.x - lp.x) / sx, (inParent.y - lp.y) / sy};
}

Vec3 RectTransform::position() const {
    Vec2 w = TransformPoint({0, 0});
    return {w.x, w.y, 0};
}

void RectTransform::SetPosition(Vec3 p) {
    RectTransform* par = parent();
    Vec2 inParent = par ? par->InverseTransformPoint(p) : Vec2{p.x, p.y};
    SetLocalPosition(inParent);
}

void RectTransform::GetLocalCorners(std::array<Vec3, 4>& c) const {
    Rect r = rect();
    c = {Vec3{r.xMin(), r.yMin()}, Vec3{r.xMin(), r.yMax()}, Vec3{r.xMax(), r.yMax()},
         Vec3{r.xMax(), r.yMin()}};
}

void RectTransform::GetWorldCorners(std::array<Vec3, 4>& c) const {
    GetLocalCorners(c);
    for (auto& p : c) p = TransformPoint(p);
}

Rect RectTransform::worldRect() const {
    Rect r = rect();
    // Two opposite corners suffice because there is no rotation. A negative scale swaps them, so
    // the minimum and absolute difference below keep the size from going negative.
    Vec2 a = TransformPoint({r.x, r.y});
    Vec2 b = TransformPoint({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace host
