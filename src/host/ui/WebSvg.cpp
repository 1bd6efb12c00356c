/*
 * Passes SVG work to the page's Module.keelstoneSvg object. Register() trades the document's text
 * for a handle, which Rasterise() and Release() then take; IntrinsicSize() needs no handle, as it
 * searches the text itself.
 */
#include "host/ui/WebSvg.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <regex>

namespace {

// clang-format off
EM_JS(int, keelstone_svg_register, (const char* text, int length), {
    return Module.keelstoneSvg.register(UTF8ToString(text, length));
});
EM_JS(int, keelstone_svg_rasterise, (int handle, int w, int h, unsigned char* pixels, int stride), {
    return Module.keelstoneSvg.rasterise(handle, w, h, pixels, stride);
});
EM_JS(void, keelstone_svg_release, (int handle), { Module.keelstoneSvg.release(handle); });
// clang-format on

// A length attribute of the root element, in pixels; 0 when absent or relative.
double Length(const std::string& root, const char* name) {
    std::smatch m;
    // The leading whitespace keeps "stroke-width" from matching "width", and the closing quote
    // must follow the number or "px", so "100%" gives 0.
    const std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    return std::regex_search(root, m, re) ? std::atof(m[1].str().c_str()) : 0;
}

}  // namespace

namespace host::WebSvg {

int Register(const std::string& svgText) {
    return keelstone_svg_register(svgText.data(), int(svgText.size()));
}

bool IntrinsicSize(const std::string& svgText, double& width, double& height) {
    const size_t open = svgText.find("<svg");
    const size_t close = open == std::string::npos ? open : svgText.find('>', open);
    if (close == std::string::npos) return false;
    // Only the root tag is searched, so sizes on inner shapes are not picked up.
    const std::string root = svgText.substr(open, close - open);
    width = Length(root, "width");
    height = Length(root, "height");
    std::smatch m;
    static const std::regex viewBox(
        R"re(viewBox\s*=\s*["']\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))re");
    // One missing side replaces both: with only a width of 200, a view box of "0 0 96 48" gives 96
    // x 48.
    if ((width <= 0 || height <= 0) && std::regex_search(root, m, viewBox)) {
        width = std::atof(m[1].str().c_str());
        height = std::atof(m[2].str().c_str());
    }
    return width > 0 && height > 0;
}

bool Rasterise(int handle, int w, int h, unsigned char* pixels, int stride) {
    return keelstone_svg_rasterise(handle, w, h, pixels, stride) != 0;
}

void Release(int handle) { keelstone_svg_release(handle); }

}  // namespace host::WebSvg
#endif
