/*
 * Arranges child rectangles in rows, columns or grids, and fits an object's own rectangle to its
 * content or to an aspect ratio. Groups gather eligible children with RectChildren, report their
 * needs through Total, and write results through SetChildAlongAxis. Axis 0 is horizontal and axis
 * 1 vertical throughout. The horizontal call has to come before the vertical one because heights
 * may depend on widths. The groups cache nothing, so each call measures the children afresh.
 */
#include "host/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {

float Get(Vec2 v, int axis) { return axis ? v.y : v.x; }
void Put(Vec2& v, int axis, float value) { (axis ? v.y : v.x) = value; }
float SizeOf(const RectTransform* r, int axis) {
    Rect rect = r->rect();
    return axis ? rect.height : rect.width;
}

}  // namespace

// ---- LayoutGroup -------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    Object* o = gameObject();
    if (!o) return out;
    for (size_t i = 0; i < o->childCount(); ++i) {
        Object* c = o->GetChild(i);
        if (c->activeSelf() && !c->isDestroyed() && !LayoutUtility::IgnoresLayout(c->transform()))
            out.push_back(c->transform());
    }
    return out;
}

// Relies on TextAnchor's order, three columns by three rows: the remainder gives the column and
// the quotient the row. LowerCenter is 7, so 7 % 3 = 1 gives 0.5 across and 7 / 3 = 2 gives 1
// down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// With width 500, padding 10 on each side, content 200 and centre alignment, the surplus is 280
// and the start 10 + 140 = 150. A negative surplus is not clamped, so oversized centred content
// spills equally past both padded edges.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = SizeOf(transform(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Get(child->sizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Both anchors meet in one corner, so sizeDelta is the child's real size and does not stretch
    // with the parent.
    child->SetAnchors({0, 1}, {0, 1});
    Vec2 sd = child->sizeDelta();
    Put(sd, axis, size);
    child->SetSizeDelta(sd);
    Vec2 ap = child->anchoredPosition();
    Vec2 pivot = child->pivot();
    // pos runs right or down to the child's near edge, while anchoredPosition places the pivot and
    // y grows upward. With pos 20, size 100 and pivot.y 0.5 the vertical result is -20 - 50 = -70.
    Put(ap, axis, axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y));
    child->SetAnchoredPosition(ap);
}

// ---- horizontal and vertical groups ------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = preferred = Get(child->sizeDelta(), axis);
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This holds for an uncontrolled child too: its cell takes a share of the surplus, and the
    // child is aligned inside that cell without growing.
    if (expand) flexible = std::max(flexible, 1.f);
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Total(int axis) const {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // True when axis runs across the flow, as for axis 0 in a vertical group. Across the flow the
    // largest child decides; along it the children add up.
    bool alongOtherAxis = m_vertical ^ (axis == 1);
    Totals t{pad, pad, 0};
    auto children = RectChildren();
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(child, axis, min, pref, flex);
        if (alongOtherAxis) {
            t.min = std::max(min + pad, t.min);
            t.preferred = std::max(pref + pad, t.preferred);
            t.flexible = std::max(flex, t.flexible);
        } else {
            t.min += min + spacing;
            t.preferred += pref + spacing;
            t.flexible += flex;
        }
    }
    // The loop adds one spacing per child, but n children have n - 1 gaps. Preferred sizes 100 and
    // 50, spacing 10 and total padding 20 give 20 + 110 + 60 - 10 = 180.
    if (!alongOtherAxis && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    float size = SizeOf(transform(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = m_vertical ^ (axis == 1);
    auto children = RectChildren();
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, pref, flex;
            ChildSizes(child, axis, min, pref, flex);
            float required = std::clamp(inner, min, flex > 0 ? size : pref);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - Get(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    Totals t = Total(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - t.preferred;
    // Space beyond the preferred total goes to flexible children in proportion, or, if none is
    // flexible, the block is aligned as a whole. A surplus of 200 over flexible values 1 and 3
    // gives a multiplier of 50, so the cells gain 50 and 150.
    if (surplus > 0) {
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleMultiplier = surplus / t.flexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, cells shrink toward their minimum by one shared fraction: size
    // 250 between min 200 and preferred 300 gives 0.5. Equal totals skip the division, which would
    // be by zero.
    if (t.min != t.preferred) minMaxLerp = Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(child, axis, min, pref, flex);
        float childSize = Lerp(min, pref, minMaxLerp) + flex * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Get(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// ---- grid --------------------------------------------------------------------------------

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    Rect r = transform()->rect();
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Subtracting 0.001 keeps a rounding error in an exact quotient from adding a row: 6 / 3
        // becomes 1.999 and rounds up to 2, while 7 / 3 still gives 3.
        rows = int(std::ceil(n / float(columns) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = int(std::ceil(n / float(rows) - 0.001f));
    } else {
        // One spacing is added before dividing because the last column has no gap after it. Width
        // 320 without padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
        columns = std::max(1, int(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                             (cellSize.x + spacing.x))));
        rows = int(std::ceil(n / float(columns) - 0.001f));
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 0);
}

LayoutGroup::Totals GridLayoutGroup::Total(int axis) const {
    int n = int(RectChildren().size());
    int columns, rows;
    CellCounts(n, columns, rows);
    if (axis == 0) {
        int minColumns = constraint == Constraint::Flexible ? 1 : columns;
        int prefColumns = constraint == Constraint::Flexible ? int(std::ceil(std::sqrt(float(n)))) : columns;
        auto width = [&](int cols) {
            return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
        };
        return {width(minColumns), width(std::max(minColumns, prefColumns)), -1};
    }
    // In a flexible grid rows follows from the current width, so this height is final only once
    // the width is. Zero rows leave just the padding.
    float height = padding.vertical() + (cellSize.y + spacing.y) * rows - (rows > 0 ? spacing.y : 0);
    return {height, height, -1};
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : RectChildren()) {
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta({cellSize.x, child->sizeDelta().y});
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    auto children = RectChildren();
    int n = int(children.size());
    // With n at 0 the clamp below would get an upper bound under its lower one, which is
    // undefined.
    if (n == 0) return;
    int columns, rows;
    CellCounts(n, columns, rows);
    // Counts only columns and rows that hold children, so alignment ignores empty ones: 3 children
    // under a fixed count of 5 columns are aligned as a block of 3.
    int usedColumns = std::clamp(columns, 1, n);
    int usedRows = std::clamp(rows, 1, int(std::ceil(n / float(columns) - 0.001f)));
    Vec2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                  usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x = i % columns, y = i / columns;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

// ---- fitters -----------------------------------------------------------------------------

void ContentSizeFitter::SetLayoutHorizontal() {
    if (horizontalFit == FitMode::Unconstrained) return;
    transform()->SetWidth(horizontalFit == FitMode::MinSize
                              ? LayoutUtility::GetMinSize(transform(), 0)
                              : LayoutUtility::GetPreferredSize(transform(), 0));
}

void ContentSizeFitter::SetLayoutVertical() {
    if (verticalFit == FitMode::Unconstrained) return;
    transform()->SetHeight(verticalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(transform(), 1)
                                                           : LayoutUtility::GetPreferredSize(transform(), 1));
}

void AspectRatioFitter::SetLayoutHorizontal() {
    RectTransform* rt = transform();
    if (aspectRatio <= 0 || aspectMode == AspectMode::None) return;
    Rect r = rt->rect();
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            rt->SetHeight(r.width / aspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            rt->SetWidth(r.height * aspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            Vec2 ps = rt->parentSize();
            rt->SetAnchors({0, 0}, {1, 1});
            rt->SetAnchoredPosition({0, 0});
            Vec2 size{ps.x, ps.y};
            // True derives the width from the height, false the height from the width. For a 400
            // by 200 parent and ratio 1, fitting gives 200 by 200 and enveloping 400 by 400.
            bool widthLimits = (ps.y * aspectRatio < ps.x) == (aspectMode == AspectMode::FitInParent);
            if (widthLimits)
                size.x = ps.y * aspectRatio;
            else
                size.y = ps.x / aspectRatio;
            // The anchors now span the parent, so sizeDelta holds only the difference: (-200, 0)
            // and (0, 200) in that example.
            rt->SetSizeDelta({size.x - ps.x, size.y - ps.y});
            break;
        }
        default:
            break;
    }
}

}  // namespace host
