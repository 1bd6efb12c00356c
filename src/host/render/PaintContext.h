#pragma once
#include <cairo.h>

#include "host/Math.h"

namespace host {

// What a Graphic gets to draw with. The cairo context is already in the graphic's paint space:
// origin at the top-left of its rectangle, x right, y down, one unit per canvas unit (device
// scaling is in the matrix, so anything drawn lands on device pixels at full resolution).
struct PaintContext {
    cairo_t* cr = nullptr;
    Rect rect;        // the rectangle in its local space (relative to the pivot, y up)
    float alpha = 1;  // the CanvasGroup fade to multiply in
    float width() const { return rect.width; }
    float height() const { return rect.height; }
    // A local point (relative to the pivot, y up) in paint space.
    Vec2 FromLocal(Vec2 p) const { return {p.x - rect.x, rect.yMax() - p.y}; }
};

// Fills (x, y, w, h) of the current user space, snapped outward to whole device pixels when the
// matrix has no rotation, so plain rectangles have crisp edges at any window size.
void SnappedRectangle(cairo_t* cr, double x, double y, double w, double h);
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);
void SetSourceColor(cairo_t* cr, Color c, float alpha = 1);

}  // namespace host
