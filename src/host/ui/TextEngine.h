#pragma once
// Pango set-up shared by every label. Internal to the host's UI code.
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "host/ui/RichText.h"
#include "host/ui/Sprite.h"

namespace host::text {

// Layouts are made in canvas units with hinted metrics off, so a label measures the same at
// every window size; the renderer's matrix then scales glyphs to device pixels.
PangoContext* Context();

struct LayoutParams {
    std::string family;
    float size = 36;
    bool bold = false, italic = false, underline = false, strike = false;
    const RichText* rich = nullptr;
    const std::vector<SpritePtr>* sprites = nullptr;
    float wrapWidth = -1;       // < 0: no wrapping
    float ellipsizeWidth = -1;  // >= 0: cut with "…" at this width (and height, if given)
    float ellipsizeHeight = -1;
    PangoAlignment align = PANGO_ALIGN_LEFT;
    bool justify = false;
    float lineSpacing = 0;  // extra units between lines
};

// Fills `layout` (made from Context()) with text and attributes.
void Configure(PangoLayout* layout, const LayoutParams& p);

// Logical size of a layout in canvas units.
struct Extents {
    float x = 0, y = 0, width = 0, height = 0;
};
Extents LogicalExtents(PangoLayout* layout);

}  // namespace host::text
