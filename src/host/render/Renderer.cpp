#include "host/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "host/Log.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/render/PaintContext.h"
#include "host/render/TreeWalk.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {

struct DrawContext {
    cairo_t* cr;
    float k;      // device pixels per canvas unit
    Vec2 offset;  // device position of the canvas's top-left
};

// The matrix that makes a node's paint space (top-left origin, y down) land on the device.
void SetPaintMatrix(const DrawContext& dc, const NodeTransform& n) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, dc.k * n.scale.x, 0, 0, dc.k * n.scale.y,
                      dc.offset.x + dc.k * (n.origin.x + n.scale.x * n.rect.x),
                      dc.offset.y + dc.k * (kCanvasHeight - n.origin.y - n.scale.y * n.rect.yMax()));
    cairo_set_matrix(dc.cr, &m);
}

Rect BoundsOnCanvas(const NodeTransform& n, const Rect& local) {
    Vec2 a = n.ToCanvas({local.x, local.y}), b = n.ToCanvas({local.xMax(), local.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// A frame is drawn in two walks over the same tree: the first only notes where each graphic
// would paint and which solid, square, fully opaque images cover the canvas; the second paints,
// leaving out graphics that an opaque image painted after them hides completely (the home screen
// under an open app, say). Both walks take exactly the same decisions, so graphic N of one is
// graphic N of the other.
struct Pass {
    bool painting = false;
    std::vector<Rect> bounds;                     // noting: each graphic's paint bounds on the canvas
    std::vector<std::pair<size_t, Rect>> covers;  // noting: opaque rectangles, after the graphic they are
    std::vector<char> hidden;                     // painting: graphics wholly under a later cover
    size_t next = 0;
};

bool CoversItsRect(const Graphic& g, float alpha) {
    auto* image = dynamic_cast<const Image*>(&g);
    return image && !image->sprite() && image->cornerRadius() <= 0 && image->drawColor().a * alpha >= 1;
}

// Inside `cover` by a device pixel all round: snapping may move a cover's edge by half a pixel and
// anti-aliasing may spread a graphic by one.
bool Inside(const Rect& b, const Rect& cover, float pixel) {
    return b.x - pixel >= cover.x + pixel && b.y - pixel >= cover.y + pixel &&
           b.xMax() + pixel <= cover.xMax() - pixel && b.yMax() + pixel <= cover.yMax() - pixel;
}

void HideCovered(Pass& pass, float pixel) {
    pass.hidden.assign(pass.bounds.size(), 0);
    for (const auto& [after, cover] : pass.covers)
        for (size_t i = 0; i < after; ++i)
            if (!pass.hidden[i] && Inside(pass.bounds[i], cover, pixel)) pass.hidden[i] = 1;
}

// `roundClip`: a rounded mask clips this subtree, so nothing in it covers a whole rectangle.
void DrawNode(const DrawContext& dc, Pass& pass, Object* o, const NodeTransform& parent, float alpha,
              Rect clip, bool roundClip) {
    if (!o->activeSelf() || o->isDestroyed()) return;
    NodeTransform node = parent.Child(*o->transform());
    if (node.degenerate()) return;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->isActiveAndEnabled()) alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
    if (alpha <= 0) return;
    Mask* mask = o->GetComponent<Mask>();
    if (mask && !mask->isActiveAndEnabled()) mask = nullptr;

    for (Graphic* g : o->GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        if (mask && !mask->showMaskGraphic() && !dynamic_cast<RectMask2D*>(mask)) continue;
        const Rect bounds = BoundsOnCanvas(node, g->PaintBounds(node.rect));
        if (!Overlaps(bounds, clip)) continue;
        const size_t index = pass.next++;
        if (!pass.painting) {
            pass.bounds.push_back(bounds);
            if (!roundClip && CoversItsRect(*g, alpha))
                pass.covers.emplace_back(index, Intersect(node.CanvasRect(), clip));
            continue;
        }
        if (pass.hidden[index]) continue;
        SetPaintMatrix(dc, node);
        cairo_new_path(dc.cr);
        PaintContext ctx{dc.cr, node.rect, alpha};
        cairo_save(dc.cr);
        World::Guard("paint", [&] { g->Paint(ctx); });
        cairo_restore(dc.cr);
    }

    if (mask) {
        Image* shape = o->GetComponent<Image>();
        const bool rounded = shape && shape->cornerRadius() > 0;
        if (pass.painting) {
            cairo_save(dc.cr);
            SetPaintMatrix(dc, node);
            cairo_new_path(dc.cr);
            if (rounded)
                RoundedRectangle(dc.cr, 0, 0, node.rect.width, node.rect.height, shape->cornerRadius());
            else
                SnappedRectangle(dc.cr, 0, 0, node.rect.width, node.rect.height);
            cairo_clip(dc.cr);
        }
        roundClip = roundClip || rounded;
        clip = Intersect(clip, node.CanvasRect());
    }
    if (clip.width > 0 && clip.height > 0)
        for (size_t i = 0; i < o->childCount(); ++i)
            DrawNode(dc, pass, o->GetChild(i), node, alpha, clip, roundClip);
    if (mask && pass.painting) cairo_restore(dc.cr);
}

cairo_status_t AppendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Renderer::Renderer(int width, int height) { Resize(width, height); }

Renderer::~Renderer() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

void Renderer::Resize(int width, int height) {
    width = std::max(width, 1), height = std::max(height, 1);
    if (m_surface && width == m_width && height == m_height) return;
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_width = width, m_height = height;
    m_scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
    float w = kCanvasWidth * m_scale, h = kCanvasHeight * m_scale;
    // Whole-pixel placement keeps every edge on the same pixel grid as the snapped rectangles.
    m_viewport = {std::round((width - w) / 2), std::round((height - h) / 2), w, h};
    m_drawnVersion = 0;
}

Vec2 Renderer::DeviceToCanvas(Vec2 d) const {
    return {(d.x - m_viewport.x) / m_scale, kCanvasHeight - (d.y - m_viewport.y) / m_scale};
}

Vec2 Renderer::CanvasToDevice(Vec2 c) const {
    return {m_viewport.x + c.x * m_scale, m_viewport.y + (kCanvasHeight - c.y) * m_scale};
}

bool Renderer::Render(bool force) {
    LayoutRebuilder::RunPass();
    uint64_t version = World::Get().version();
    if (!force && version == m_drawnVersion) return false;
    Draw();
    m_drawnVersion = World::Get().version();
    ++m_framesDrawn;
    return true;
}

void Renderer::Draw() {
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Each pixel is cleared once: the bars around the canvas, then the canvas itself.
    double vx0 = m_viewport.x, vy0 = m_viewport.y;
    double vx1 = std::min<double>(m_width, std::ceil(m_viewport.xMax()));
    double vy1 = std::min<double>(m_height, std::ceil(m_viewport.yMax()));
    SetSourceColor(cr, letterboxColor);
    cairo_rectangle(cr, 0, 0, m_width, vy0);
    cairo_rectangle(cr, 0, vy1, m_width, m_height - vy1);
    cairo_rectangle(cr, 0, vy0, vx0, vy1 - vy0);
    cairo_rectangle(cr, vx1, vy0, m_width - vx1, vy1 - vy0);
    cairo_fill(cr);
    SetSourceColor(cr, canvasColor);
    cairo_rectangle(cr, vx0, vy0, vx1 - vx0, vy1 - vy0);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    DrawContext dc{cr, m_scale, {m_viewport.x, m_viewport.y}};
    Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    const std::vector<Object*> roots = RootsInDrawOrder();
    Pass pass;
    for (Object* root : roots) DrawNode(dc, pass, root, NodeTransform::Canvas(), 1, canvas, false);
    HideCovered(pass, 1 / m_scale);
    pass.painting = true;
    pass.next = 0;
    for (Object* root : roots) DrawNode(dc, pass, root, NodeTransform::Canvas(), 1, canvas, false);
    cairo_destroy(cr);
    cairo_surface_flush(m_surface);
}

const unsigned char* Renderer::pixels() const { return cairo_image_surface_get_data(m_surface); }
int Renderer::stride() const { return cairo_image_surface_get_stride(m_surface); }

Color Renderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    uint32_t p;
    std::memcpy(&p, pixels() + std::ptrdiff_t(y) * stride() + std::ptrdiff_t(x) * 4, 4);
    float a = float(p >> 24) / 255.f;
    if (a <= 0) return Color::Clear();
    auto ch = [&](int shift) { return std::min(1.f, float((p >> shift) & 0xFF) / 255.f / a); };
    return {ch(16), ch(8), ch(0), a};
}

std::vector<uint8_t> Renderer::EncodePng() const {
    std::vector<uint8_t> out;
    cairo_surface_write_to_png_stream(m_surface, AppendToVector, &out);
    return out;
}

bool Renderer::WritePng(const std::string& path) const {
    try {
        Storage::WriteAllBytes(path, EncodePng());
        return true;
    } catch (const std::exception& e) {
        Log::Error("Screenshot " + path + " could not be written: " + e.what());
        return false;
    }
}

}  // namespace host
