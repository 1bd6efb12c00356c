/*
 * Paints a sprite tinted by the graphic's colour, or a filled rectangle when there is no sprite.
 * The setters store a value only if it differs and then ask for a redraw, while Paint works from
 * (0, 0) to the rectangle's width and height.
 */
#include "host/ui/Image.h"

#include <algorithm>

#include "host/render/PaintContext.h"
#include "host/ui/RectTransform.h"

namespace host {

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == m_sprite) return;
    m_sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    if (on == m_preserveAspect) return;
    m_preserveAspect = on;
    SetVerticesDirty();
}

void Image::SetCornerRadius(float radius) {
    if (radius == m_cornerRadius) return;
    m_cornerRadius = radius;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!m_sprite || !transform()) return;
    transform()->SetWidth(m_sprite->width());
    transform()->SetHeight(m_sprite->height());
}

void Image::Paint(const PaintContext& ctx) {
    Color c = drawColor();
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    double w = ctx.width(), h = ctx.height();
    if (!m_sprite) {
        SetSourceColor(ctx.cr, c);
        if (m_cornerRadius > 0)
            RoundedRectangle(ctx.cr, 0, 0, w, h, m_cornerRadius);
        else
            SnappedRectangle(ctx.cr, 0, 0, w, h);
        cairo_fill(ctx.cr);
        return;
    }
    double x = 0, y = 0;
    // The smaller ratio makes both sides fit: a 100 x 50 sprite in a 200 x 200 rectangle gets s =
    // 2, is drawn 200 x 100 and starts at y = 50. A sprite without a size would divide by zero, so
    // it skips this.
    if (m_preserveAspect && m_sprite->width() > 0 && m_sprite->height() > 0) {
        double s = std::min(w / m_sprite->width(), h / m_sprite->height());
        double fw = m_sprite->width() * s, fh = m_sprite->height() * s;
        x = (w - fw) / 2, y = (h - fh) / 2, w = fw, h = fh;
    }
    m_sprite->Draw(ctx.cr, x, y, w, h, c);
}

}  // namespace host
