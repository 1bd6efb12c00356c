/*
 * Strokes two touching rounded outlines inside the rectangle, the outer in the graphic's draw
 * colour and the inner in `inner`, both faded by the context's alpha.
 */
#include "host/ui/FocusRing.h"

#include "host/render/PaintContext.h"

#include <algorithm>

namespace host {

void FocusRing::Paint(const PaintContext& ctx) {
    Color c = drawColor();
    c.a *= ctx.alpha;
    if (c.a <= 0 || thickness <= 0) return;
    const double t = thickness, w = ctx.width(), h = ctx.height();
    if (w <= 2 * t || h <= 2 * t) return;
    // Never rounder than a pill: the ring keeps the control's own shape.
    const double r = std::min<double>(cornerRadius, std::min(w, h) / 2);
    SetSourceColor(ctx.cr, c);
    // A stroke straddles its path, hence the half-thickness inset: at thickness 8 this ring covers
    // 0 to 8 and the inner one 8 to 16.
    RoundedRectangle(ctx.cr, t / 2, t / 2, w - t, h - t, r - t / 2);
    cairo_set_line_width(ctx.cr, t);
    cairo_stroke(ctx.cr);
    Color in = inner;
    in.a *= ctx.alpha;
    SetSourceColor(ctx.cr, in);
    RoundedRectangle(ctx.cr, 1.5 * t, 1.5 * t, w - 3 * t, h - 3 * t, std::max(0.0, r - 1.5 * t));
    cairo_stroke(ctx.cr);
}

}  // namespace host
