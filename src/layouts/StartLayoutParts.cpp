/*
 * Builds small pieces out of LayoutKit boxes, faces and texts, and recolours glyphs by editing
 * their SVG source. The functions keep no state, and the objects they create belong to the parent
 * passed in.
 */
#include "layouts/StartLayoutParts.h"

#include <cmath>
#include <cstdio>

#include "host/Log.h"
#include "host/Storage.h"
#include "host/ui/RectTransform.h"
#include "layouts/LayoutKit.h"
#include "shell/ShellArt.h"

using host::Object;
using LayoutKit::Face;
using LayoutKit::Height;

namespace StartLayoutParts {

void ColumnDivider(Object* column, float gapAbove, float gapBelow) {
    Object* gap = Object::Create("Divider", column);
    // Reserves both gaps and the 1.5 line as one row: 28 and 32 give 61.5.
    Height(gap, gapAbove + 1.5f + gapBelow);
    Object* line = LayoutKit::Box("Line", gap, 0, gapAbove, 0, 1.5f);
    // Stretches the line to the column's width, replacing the 0 passed to Box.
    line->transform()->SetAnchors({0, 1}, {1, 1});
    line->transform()->SetSizeDelta({0, 1.5f});
    Face(line, host::Color::Hex(0xDDE2E8), 0, false);
}

Object* PillButton(const std::string& name, Object* parent, float x, float y, float w, float h,
                   host::Color face, host::Color ink, const std::string& caption, float textSize) {
    Object* button = LayoutKit::Box(name, parent, x, y, w, h);
    // Half the height as corner radius makes the ends semicircles.
    Face(button, face, h / 2);
    LayoutKit::Text("Caption", button, caption, 0, 0, w, h,
                    {textSize, true, ink, host::TextAlignment::Center});
    return button;
}

host::SpritePtr TintedGlyph(const std::string& svgName, host::Color colour) {
    std::string svg;
    try {
        svg = host::Storage::ReadAllText(host::Storage::AppDataPath() + "/" + ShellArt::SvgPath(svgName));
    } catch (const std::exception&) {
        host::Log::Error("Glyph not found: " + svgName);
        return nullptr;
    }
    // Room for the hash sign, six digits and the terminator, which holds for channels from 0 to 1.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", int(std::lround(colour.r * 255)),
                  int(std::lround(colour.g * 255)), int(std::lround(colour.b * 255)));
    // Searching on past the inserted text keeps a white tint from matching itself forever.
    for (size_t at = svg.find("#FFFFFF"); at != std::string::npos; at = svg.find("#FFFFFF", at + 7))
        svg.replace(at, 7, hex);
    // The colour is part of the name, so two tints of one glyph stay distinct.
    return host::Sprite::FromSvg(svg, svgName + hex);
}

}  // namespace StartLayoutParts
