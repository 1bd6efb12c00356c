/*
 * Makes sprites from SVG text or PNG bytes and draws them through cairo. Loading finds a size and
 * keeps the source; Draw renders it at the exact device size, tints that copy and keeps it for
 * later draws. SVGs go through the page in a web build and through librsvg elsewhere. Sprites
 * loaded by path stay in a cache until it is cleared, while the cache keyed by picture bytes holds
 * weak references. The caches, the use clock and the rasters in const sprites change without
 * locking, so loading and drawing belong on one thread.
 */
#include "host/ui/Sprite.h"

#include <cairo.h>
#ifdef __EMSCRIPTEN__
#include "host/World.h"
#include "host/ui/WebSvg.h"
#else
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "host/Log.h"
#include "host/Storage.h"

namespace host {

namespace {

// Rasterised copies per device size and tint; a handful covers a sprite used at a few sizes.
constexpr size_t kCacheEntries = 16;
constexpr size_t kCachePixels = size_t(12) << 20;  // 48 MB of ARGB per sprite

// Plain data with no destructor: the surface belongs to the sprite's list, so whoever removes an
// entry must destroy its surface first.
struct Raster {
    int w = 0, h = 0;
    uint32_t tintKey = 0;
    uint64_t lastUse = 0;
    cairo_surface_t* surface = nullptr;
};

// Counts draws over all sprites; within one sprite a smaller lastUse means an older copy.
uint64_t g_useClock = 0;

// Leaves alpha out, because Draw applies it when compositing, so a fade reuses one copy. Red 1,
// green 0.5, blue 0 gives 0xFF8000.
uint32_t TintKey(Color c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

// Multiplies premultiplied pixels by an opaque tint colour.
void Tint(cairo_surface_t* s, Color c) {
    // Cairo must finish pending drawing before its pixels are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The scale is 256, not 255, so that the shift by 8 keeps a full channel: 255 * 256 >> 8 is
    // 255, where a factor of 255 would give 254. Factors never exceed 256, so no colour channel
    // rises above its alpha, as premultiplied pixels require.
    uint32_t mr = uint32_t(std::lround(Clamp01(c.r) * 256)), mg = uint32_t(std::lround(Clamp01(c.g) * 256)),
             mb = uint32_t(std::lround(Clamp01(c.b) * 256));
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may be more than four per pixel of width, so rows are found
        // on the byte pointer.
        auto* row = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            row[x] = a << 24 | ((r * mr) >> 8) << 16 | ((g * mg) >> 8) << 8 | ((b * mb) >> 8);
        }
    }
    cairo_surface_mark_dirty(s);
}

// The closure is a pair of the bytes and the read position. A request past the end fails as a
// whole and copies nothing.
cairo_status_t ReadFromVector(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(closure);
    const auto& bytes = *cursor->first;
    if (cursor->second + length > bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, bytes.data() + cursor->second, length);
    cursor->second += length;
    return CAIRO_STATUS_SUCCESS;
}

// Keyed by full file path. These are strong references, so a loaded file's sprite lives on even
// when nothing else uses it.
std::map<std::string, SpritePtr>& FileCache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

// Ignores case in the string only, so the suffix must be given in lower case.
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

// Owns the picture's source and its rendered copies. A sprite has either an SVG handle or PNG
// bytes that become the bitmap; with neither, after a failed decode, it draws as transparent.
struct Sprite::Impl {
#ifdef __EMSCRIPTEN__
    int svg = 0;  // the page's handle
#else
    RsvgHandle* svg = nullptr;
#endif
    mutable cairo_surface_t* bitmap = nullptr;
    mutable std::vector<uint8_t> png;  // PNG bytes not yet decoded; emptied at the first draw
    mutable std::vector<Raster> rasters;
    ~Impl() {
        for (auto& r : rasters) cairo_surface_destroy(r.surface);
#ifdef __EMSCRIPTEN__
        if (svg) WebSvg::Release(svg);
#else
        if (svg) g_object_unref(svg);
#endif
        if (bitmap) cairo_surface_destroy(bitmap);
    }
};

Sprite::Sprite() : m(std::make_unique<Impl>()) {}
Sprite::~Sprite() = default;

bool Sprite::isVector() const { return bool(m->svg); }

#ifdef __EMSCRIPTEN__
SpritePtr Sprite::FromSvg(const std::string& svgText, const std::string& name) {
    double w = 0, h = 0;
    WebSvg::IntrinsicSize(svgText, w, h);
    // Text without an svg tag is turned away here and never registered with the page.
    const int handle = svgText.find("<svg") != std::string::npos ? WebSvg::Register(svgText) : 0;
    if (!handle) {
        Log::Error("Sprite " + name + ": not an SVG");
        return nullptr;
    }
    SpritePtr sprite(new Sprite());
    sprite->m->svg = handle;
    sprite->m_name = name;
    // A missing or zero size becomes 100, which also keeps the divisions by width and height in
    // Draw valid.
    sprite->m_width = float(w > 0 ? w : 100);
    sprite->m_height = float(h > 0 ? h : 100);
    return sprite;
}
#else
SpritePtr Sprite::FromSvg(const std::string& svgText, const std::string& name) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error);
    if (!handle) {
        Log::Error("Sprite " + name + ": " + (error ? error->message : "not an SVG"));
        if (error) g_error_free(error);
        return nullptr;
    }
    SpritePtr sprite(new Sprite());
    sprite->m->svg = handle;
    sprite->m_name = name;
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // No absolute width and height: take the view box.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        // The view box gives the proportions; without one, w and h fall through to the 100 below.
        if (hasViewBox) w = viewBox.width, h = viewBox.height;
    }
    sprite->m_width = float(w > 0 ? w : 100);
    sprite->m_height = float(h > 0 ? h : 100);
    return sprite;
}
#endif

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Pictures already made from the same bytes: the news feed reads a picture again every time
// it is shown, and decoding it was most of what showing it cost.
std::map<std::vector<uint8_t>, std::weak_ptr<Sprite>>& ImageCache() {
    // The key is the whole file content, not a hash, so two different pictures can't be confused.
    // The weak reference lets a picture go once its last user does, but the key bytes stay until a
    // later load sweeps them out.
    static std::map<std::vector<uint8_t>, std::weak_ptr<Sprite>> cache;
    return cache;
}

}  // namespace

SpritePtr Sprite::LoadImage(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size comes from the header chunk; the pixels are decoded when first drawn.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return nullptr;
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width is at 16 and
    // the height at 20, most significant byte first. The 33 bytes required above are the signature
    // and the complete header chunk.
    const uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return nullptr;
    auto& cache = ImageCache();
    if (auto it = cache.find(bytes); it != cache.end()) {
        if (SpritePtr shared = it->second.lock()) return shared;
        cache.erase(it);
    }
    // Runs only when a new picture is added, and frees the byte keys of pictures nobody holds any
    // more.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    SpritePtr sprite(new Sprite());
    sprite->m->png = bytes;
    sprite->m_name = "png";
    sprite->m_width = float(width);
    sprite->m_height = float(height);
    cache.emplace(bytes, sprite);
    return sprite;
}

// Turns the kept PNG bytes into the bitmap once. The bytes are taken out first, so they are freed
// on return and a broken picture is logged once instead of being decoded again at each draw.
void Sprite::DecodePending() const {
    if (m->png.empty()) return;
    std::vector<uint8_t> bytes = std::move(m->png);
    m->png.clear();
    std::pair<const std::vector<uint8_t>*, size_t> cursor{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadFromVector, &cursor);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        Log::Error("Picture could not be decoded: " + m_name);
        return;
    }
    m->bitmap = s;
}

SpritePtr Sprite::Load(const std::string& path) {
    // A path that doesn't start with a slash is taken relative to the app's data folder.
    std::string file = !path.empty() && path[0] == '/' ? path : Storage::AppDataPath() + "/" + path;
    auto& cache = FileCache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    SpritePtr sprite;
    try {
        std::vector<uint8_t> bytes = Storage::ReadAllBytes(file);
        if (EndsWith(file, ".svg"))
            sprite = FromSvg(std::string(bytes.begin(), bytes.end()), path);
        else
            sprite = LoadImage(bytes);
    } catch (const std::exception&) {
        Log::Error("Sprite not found: " + file);
        // Failures aren't cached, so a later call tries the file again.
        return nullptr;
    }
    if (!sprite) {
        Log::Error("Sprite could not be decoded: " + file);
        return nullptr;
    }
    sprite->m_name = path;
    cache[file] = sprite;
    return sprite;
}

// Sprites still held elsewhere stay valid; loading the same source again makes a new one.
void Sprite::ClearCache() {
    FileCache().clear();
    ImageCache().clear();
}

void Sprite::Draw(_cairo* cr, double x, double y, double w, double h, Color tint) const {
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Snaps the box to whole device pixels, so the copy is composited without resampling. Edges at
    // 10.4 and 20.6 give left 10 and width 11. The min and max allow for a matrix that flips an
    // axis.
    double left = std::round(std::min(x0, x1)), top = std::round(std::min(y0, y1));
    int dw = int(std::lround(std::max(x0, x1) - left)), dh = int(std::lround(std::max(y0, y1) - top));
    if (dw <= 0 || dh <= 0 || dw > 16384 || dh > 16384 || tint.a <= 0) return;

    uint32_t key = TintKey(tint);
    Raster* hit = nullptr;
    for (auto& r : m->rasters)
        if (r.w == dw && r.h == dh && r.tintKey == key) hit = &r;
    if (!hit) {
        // Drop the least recently used copies while there are too many or they hold too many
        // pixels (a window being resized asks for a new size every frame).
        auto pixels = [&] {
            // Starts with the copy about to be made, so room is cleared beforehand. A picture of
            // 4096 by 4096 exceeds the limit by itself: the list is emptied, the loop ends, and
            // the copy is still kept.
            size_t n = size_t(dw) * size_t(dh);
            for (auto& r : m->rasters) n += size_t(r.w) * size_t(r.h);
            return n;
        };
        while (!m->rasters.empty() && (m->rasters.size() >= kCacheEntries || pixels() > kCachePixels)) {
            auto oldest =
                std::min_element(m->rasters.begin(), m->rasters.end(),
                                 [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
            cairo_surface_destroy(oldest->surface);
            m->rasters.erase(oldest);
        }
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
        // Cairo refuses a size beyond its limits with a surface that has no pixels: nothing to
        // draw, and nothing a rasteriser may write through.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return;
        }
#ifdef __EMSCRIPTEN__
        if (m->svg) {
            cairo_surface_flush(s);
            const bool drawn = WebSvg::Rasterise(m->svg, dw, dh, cairo_image_surface_get_data(s),
                                                 cairo_image_surface_get_stride(s));
            cairo_surface_mark_dirty(s);
            if (!drawn) {
                // Still being decoded: drawn at a later frame.
                cairo_surface_destroy(s);
                World::Get().Invalidate();
                return;
            }
        }
#endif
        cairo_t* c = cairo_create(s);
        // Maps the sprite's own size onto the whole surface, each axis by itself, so the drawing
        // below can work in the sprite's units.
        cairo_scale(c, dw / double(m_width), dh / double(m_height));
#ifndef __EMSCRIPTEN__
        if (m->svg) {
            RsvgRectangle viewport{0, 0, m_width, m_height};
            // Stretch to the box like any engine image; the document's own aspect rule would
            // letterbox pieces that are meant to be stretched.
            rsvg_handle_set_dpi(m->svg, 96);
            rsvg_handle_render_document(m->svg, c, &viewport, nullptr);
        } else
#endif
            if (!m->svg && (DecodePending(), m->bitmap)) {
            cairo_set_source_surface(c, m->bitmap, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
            // Smoothing near the border samples beyond the picture; repeating the edge pixels
            // keeps the rim from blending with transparency.
            cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
            cairo_paint(c);
        }
        cairo_destroy(c);
        // A white tint would leave each pixel as it is, so the pass is skipped.
        if (key != 0xFFFFFF) Tint(s, tint);
        m->rasters.push_back({dw, dh, key, 0, s});
        // Taken after the push, which may move the list's storage.
        hit = &m->rasters.back();
    }
    hit->lastUse = ++g_useClock;
    cairo_save(cr);
    // The box is already in device pixels, so the caller's matrix must not apply again. The
    // restore below brings it back.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, hit->surface, left, top);
    if (tint.a >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, tint.a);
    cairo_restore(cr);
}

}  // namespace host
