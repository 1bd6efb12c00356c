#pragma once
#include "host/Component.h"
#include "host/Math.h"
#include "host/input/EventSystem.h"
#include "host/ui/Event.h"

namespace host {

class RectTransform;

// Moves `content` inside `viewport` (its own rectangle when none) by drag and mouse wheel,
// kept inside the viewport's bounds. Normalised positions: vertical 0 = bottom, 1 = top.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Elastic behaves as Clamped here: the content never springs past its bounds.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 80;     // canvas units per wheel notch
    Event<Vec2> onValueChanged;

    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    Vec2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {0, 0}; }
    // Moves the view `units` further down the content (negative: back up), stopping at the ends.
    void ScrollBy(float units);
    // The content's height beyond the view; 0 when it all shows.
    float hiddenHeight() const;
    // Neither held nor gliding: a frame's tick then only clamps.
    bool atRest() const { return !m_dragging && m_velocity.x == 0 && m_velocity.y == 0; }

    // Inertia and clamping, once per frame from the layout pass (dt 0: clamp only).
    void LateTick(float dt);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);

    Vec2 m_velocity{0, 0};
    bool m_dragging = false;
    Vec2 m_pointerStartLocal, m_contentStartPosition, m_prevPosition;
};

}  // namespace host
