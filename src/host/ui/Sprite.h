#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Math.h"

struct _cairo;

namespace host {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// A picture: an SVG document (drawn from its vectors at device resolution, so it is sharp at
// any size) or a bitmap decoded from PNG bytes. Its natural size is the SVG's intrinsic size or
// the PNG's pixel size, in canvas units.
class Sprite {
public:
    // A file from the assets folder ("svg/app_mail.svg", "news_pic/x.png"), or an absolute path.
    // Loaded once and shared; nullptr (and an error line in the log) when missing or broken.
    static SpritePtr Load(const std::string& path);
    // PNG bytes, e.g. from an asset read; keeps the image's own size. nullptr when not a PNG.
    // The same bytes give the same picture, and its pixels are decoded once, at its first draw.
    static SpritePtr LoadImage(const std::vector<uint8_t>& bytes);
    static SpritePtr FromSvg(const std::string& svgText, const std::string& name = "svg");
    static void ClearCache();

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return m_name; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    Vec2 size() const { return {m_width, m_height}; }
    bool isVector() const;

    // Fills the box (x, y, w, h) of the context's user space with the picture, stretched, its
    // colours multiplied by `tint`. Rasterised at the box's device-pixel size and cached.
    void Draw(_cairo* cr, double x, double y, double w, double h, Color tint) const;

private:
    struct Impl;
    Sprite();
    void DecodePending() const;
    std::unique_ptr<Impl> m;
    std::string m_name;
    float m_width = 0, m_height = 0;
};

}  // namespace host
