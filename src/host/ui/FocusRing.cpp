/*
 * Strokes a single rounded path, inset so that the whole line width stays within the object's
 * bounds.
 */
#include "host/ui/FocusRing.h"

#include "host/render/PaintContext.h"

namespace host {

void FocusRing::Paint(const PaintContext& ctx) {
    Color c = drawColor();
    c.a *= ctx.alpha;
    if (c.a <= 0 || thickness <= 0) return;
    const double t = thickness, w = ctx.width(), h = ctx.height();
    if (w <= t || h <= t) return;
    SetSourceColor(ctx.cr, c);
    // Cairo centres a stroke on its path, so thickness 8 needs an inset of 4.
    RoundedRectangle(ctx.cr, t / 2, t / 2, w - t, h - t, cornerRadius);
    cairo_set_line_width(ctx.cr, t);
    cairo_stroke(ctx.cr);
}

}  // namespace host
