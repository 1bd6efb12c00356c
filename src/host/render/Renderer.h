#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/Math.h"

struct _cairo_surface;

namespace host {

// Draws the active tree into an image surface of device pixels: roots in draw order, children
// in sibling order, each Graphic in its object's rectangle. The fixed logical canvas
// (kCanvasWidth x kCanvasHeight) is scaled to fit the surface and centred; the rest is
// letterbox. Canvas y grows upward, the surface's downward; the flip happens here only.
class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Runs the layout pass, then draws if anything changed since the last drawn frame (or when
    // forced). True when it drew.
    bool Render(bool force = false);
    uint64_t framesDrawn() const { return m_framesDrawn; }

    // Device pixels per canvas unit, and where the canvas sits on the surface.
    float scale() const { return m_scale; }
    Rect viewport() const { return m_viewport; }  // device pixels, y down from the top
    Vec2 DeviceToCanvas(Vec2 device) const;
    Vec2 CanvasToDevice(Vec2 canvas) const;

    _cairo_surface* surface() const { return m_surface; }
    const unsigned char* pixels() const;
    int stride() const;
    // The colour at a device pixel (not premultiplied).
    Color PixelAt(int x, int y) const;
    std::vector<uint8_t> EncodePng() const;
    // Written atomically; false (with a log line) when it cannot be written.
    bool WritePng(const std::string& path) const;

    Color letterboxColor = Color::Black();
    Color canvasColor = Color::Black();

private:
    void Draw();
    _cairo_surface* m_surface = nullptr;
    int m_width = 0, m_height = 0;
    float m_scale = 1;
    Rect m_viewport;
    uint64_t m_drawnVersion = 0;
    uint64_t m_framesDrawn = 0;
};

}  // namespace host
