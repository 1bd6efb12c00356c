/*
 * Keeps a list of 2D points and strokes them as one cairo path, optionally closed. The setters
 * compare before they store and call SetVerticesDirty only on a real change, so repeating a value
 * each frame marks nothing dirty. Points stay in local space until Paint converts them through the
 * context.
 */
#include "host/ui/Polyline.h"

#include <algorithm>

#include "host/render/PaintContext.h"

namespace host {

void Polyline::SetPositionCount(int count) {
    count = std::max(count, 0);
    if (size_t(count) == m_points.size()) return;
    m_points.resize(size_t(count));
    SetVerticesDirty();
}

Vec3 Polyline::GetPosition(int index) const {
    if (index < 0 || size_t(index) >= m_points.size()) return {};
    return m_points[size_t(index)];
}

void Polyline::SetPosition(int index, Vec3 point) {
    if (index < 0 || size_t(index) >= m_points.size()) return;
    // Points are flat, so z is dropped and a change in z alone counts as no change.
    Vec2 p{point.x, point.y};
    if (m_points[size_t(index)] == p) return;
    m_points[size_t(index)] = p;
    SetVerticesDirty();
}

void Polyline::SetPoints(std::vector<Vec2> points) {
    if (points == m_points) return;
    m_points = std::move(points);
    SetVerticesDirty();
}

void Polyline::SetLineWidth(float width) {
    if (width == m_width) return;
    m_width = width;
    SetVerticesDirty();
}

void Polyline::SetLoop(bool loop) {
    if (loop == m_loop) return;
    m_loop = loop;
    SetVerticesDirty();
}

Rect Polyline::PaintBounds(const Rect& rect) const {
    if (m_points.empty()) return rect;
    float x0 = m_points[0].x, x1 = x0, y0 = m_points[0].y, y1 = y0;
    for (Vec2 p : m_points)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // Round caps and joins reach half the width beyond the points, and 1 more is added as margin.
    // With width 6, a line from (0, 0) to (100, 0) gives {-4, -4, 108, 8}.
    float h = m_width / 2 + 1;
    return {x0 - h, y0 - h, x1 - x0 + 2 * h, y1 - y0 + 2 * h};
}

void Polyline::Paint(const PaintContext& ctx) {
    Color c = drawColor();
    if (m_points.size() < 2 || c.a * ctx.alpha <= 0 || m_width <= 0) return;
    cairo_t* cr = ctx.cr;
    for (size_t i = 0; i < m_points.size(); ++i) {
        Vec2 p = ctx.FromLocal(m_points[i]);
        i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    if (m_loop) cairo_close_path(cr);
    cairo_set_line_width(cr, m_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetSourceColor(cr, c, ctx.alpha);
    cairo_stroke(cr);
}

}  // namespace host
