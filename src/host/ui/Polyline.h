#pragma once
#include <vector>

#include "host/ui/Graphic.h"

namespace host {

// A line through points given in its rectangle's local space (relative to the pivot, y up),
// drawn with round joins in `color`.
class Polyline : public Graphic {
public:
    Polyline() { raycastTarget = false; }

    int positionCount() const { return int(m_points.size()); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 point);
    const std::vector<Vec2>& points() const { return m_points; }
    void SetPoints(std::vector<Vec2> points);
    float lineWidth() const { return m_width; }
    void SetLineWidth(float width);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);

    void Paint(const PaintContext& ctx) override;
    Rect PaintBounds(const Rect& rect) const override;

private:
    std::vector<Vec2> m_points;
    float m_width = 6;
    bool m_loop = false;
};

}  // namespace host
