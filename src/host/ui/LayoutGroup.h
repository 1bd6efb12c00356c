/*
 * Declares layout components that position children or resize their own object during the layout
 * pass. A group plays two roles: as a layout element it reports minimum, preferred and flexible
 * sizes to whatever lays it out, and as a controller it places its children. Both roles rest on
 * Total, which each concrete kind of group supplies, so nested groups can measure one another. The
 * fitters only act as controllers and change the rectangle of the object they sit on.
 */
#pragma once
#include <vector>

#include "host/Math.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutRebuilder.h"

namespace host {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// The order matters: AlignmentOnAxis computes row and column from the numeric value, so inserting
// or reordering entries would break alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Places the active children of its object (those not ignoring layout). Children it places get
// anchors at the parent's top-left, as engines do, so their anchoredPosition is from that corner.
class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Each of these getters runs Total again over the children, so reading several in a row
    // repeats the whole measurement, including that of nested groups.
    float minWidth() const override { return Total(0).min; }
    float preferredWidth() const override { return Total(0).preferred; }
    float flexibleWidth() const override { return Total(0).flexible; }
    float minHeight() const override { return Total(1).min; }
    float preferredHeight() const override { return Total(1).preferred; }
    float flexibleHeight() const override { return Total(1).flexible; }
    int layoutPriority() const override { return 0; }

protected:
    // Sizes along one axis. min and preferred include the group's padding, which is why
    // StartOffset's callers take it off first.
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual Totals Total(int axis) const = 0;
    std::vector<RectTransform*> RectChildren() const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Expanding gives each child a flexible size of at least 1, so surplus space is shared out
    // even when no child asks for it.
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    // When off, the group moves a child but keeps its sizeDelta on that axis, and measures it by
    // that value.
    bool childControlWidth = true, childControlHeight = true;

    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}
    Totals Total(int axis) const override;

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    void SetChildrenAlongAxis(int axis);
    bool m_vertical;
};

// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Cells of one size, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    // Read only in the two fixed modes, where values below 1 count as 1.
    int constraintCount = 2;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    Totals Total(int axis) const override;

private:
    void CellCounts(int n, int& columns, int& rows) const;
};

// Sizes its own object to what its content needs.
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    // The pass sorts by depth and then puts self-sizing controllers first, so a group on the same
    // object already sees the fitted width when it places its children.
    bool controlsSelf() const override { return true; }
};

// Keeps width ÷ height at aspectRatio.
class AspectRatioFitter : public LayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;
    void SetLayoutHorizontal() override;
    // Nothing is left to do here: SetLayoutHorizontal sets whichever dimension depends on the
    // other, even when that is the height. The result is thus in place before any vertical work in
    // the same pass.
    void SetLayoutVertical() override {}
    bool controlsSelf() const override { return true; }
};

}  // namespace host
