#pragma once
#include "host/Component.h"
#include "host/Math.h"

namespace host {

struct PaintContext;

// Anything that draws: a rectangle's worth of pixels in the object's RectTransform.
class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void SetColor(Color color);
    // Taps stop at the topmost raycast target under the pointer.
    bool raycastTarget = true;

    // The state tint a button lays over its graphic (pressed, disabled); multiplies `color`.
    void CrossFadeColor(Color tint);
    Color tint() const { return m_tint; }
    Color drawColor() const { return m_color * m_tint; }

    // Draws in the rectangle's own space: origin at its top-left, x right, y down, canvas units.
    virtual void Paint(const PaintContext& ctx) = 0;
    // What Paint covers, in local space (relative to the pivot); drawing is skipped when this
    // lies outside the screen or the enclosing masks.
    virtual Rect PaintBounds(const Rect& rect) const { return rect; }

protected:
    // For subclasses: something they draw changed.
    void SetVerticesDirty();

private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
};

}  // namespace host
