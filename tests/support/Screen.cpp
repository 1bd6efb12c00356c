/*
 * Draws the headless frame and samples its pixels, so tests can compare colours.
 */
#include "Screen.h"

#include <cmath>
#include <cstdlib>

#include "host/ui/RectTransform.h"

namespace testing_support {

void Screen::Shot(const std::string& name) {
    if (const char* dir = std::getenv("KEELSTONE_SHOTS")) backend.Screenshot(std::string(dir) + "/" + name);
    backend.renderer().Render(true);
}

host::Color Screen::At(float x, float yFromTop) {
    // The canvas counts y upwards, so the distance from the top is flipped: 0 from the top becomes
    // kCanvasHeight.
    host::Vec2 d = backend.renderer().CanvasToDevice({x, host::kCanvasHeight - yFromTop});
    return backend.renderer().PixelAt(int(d.x), int(d.y));
}

// Alpha is not compared.
bool Screen::Near(host::Color a, host::Color b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

}  // namespace testing_support
