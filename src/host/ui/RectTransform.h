#pragma once
#include <array>

#include "host/Math.h"

namespace host {

class Object;

// The phone's logical canvas. Every layout is written for this one reference size (a tall
// 1:2 phone at a comfortable density); the window scales it to fit and letterboxes, and the
// renderer draws at device pixels, so no layout ever sees the real window size.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 2160;

// The placement of an object inside its parent's rectangle, with the usual engine semantics:
// anchors and pivot in [0,1] with (0,0) at the bottom-left, y growing upward. The rectangle's
// size is the anchors' span of the parent plus sizeDelta; its pivot sits at the anchor
// reference point plus anchoredPosition. Everything is derived on read, so a parent's size
// change reaches every descendant at once.
class RectTransform {
public:
    explicit RectTransform(Object* owner) : m_owner(owner) {}

    Object* gameObject() const { return m_owner; }
    RectTransform* parent() const;

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    Vec3 localScale() const { return m_localScale; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetLocalScale(Vec3 v);
    // Sets the size along one axis, keeping the anchors (engine's SetSizeWithCurrentAnchors).
    void SetWidth(float width);
    void SetHeight(float height);
    // Fills the parent exactly (anchors 0..1, no size difference, centred).
    void Stretch();
    // Offsets of the corners from the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    void SetSizeWithCurrentAnchors(Axis axis, float size) {
        axis == Axis::Horizontal ? SetWidth(size) : SetHeight(size);
    }

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The size of the parent's rectangle (the canvas size for roots).
    Vec2 parentSize() const;
    // The parent's rectangle in the parent's local space; for roots the canvas, whose origin is
    // its bottom-left corner (so canvas points and root-level positions are the same thing).
    Rect parentRect() const;
    // rect() and localPosition() for a given parent rectangle: the renderer walks the tree top
    // down and hands each child its parent's rectangle instead of climbing back up.
    Rect RectIn(Vec2 parentSize) const;
    Vec2 LocalPositionIn(const Rect& parentRect) const;

    // The pivot's position in the parent's space (relative to the parent's pivot).
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    // The pivot's position on the canvas.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 lossyScale() const;
    Vec3 up() const { return {0, 1, 0}; }
    Vec3 right() const { return {1, 0, 0}; }

    // The rectangle on the canvas (scale applied).
    Rect worldRect() const;
    // Corners on the canvas: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<Vec3, 4>& corners) const;
    void GetLocalCorners(std::array<Vec3, 4>& corners) const;
    // Canvas point ↔ this rectangle's local space (relative to the pivot).
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformPoint(Vec2 local) const;

private:
    void Changed();
    Object* m_owner;
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition{0, 0};
    Vec2 m_sizeDelta{100, 100};
    Vec3 m_localScale{1, 1, 1};
};

}  // namespace host
