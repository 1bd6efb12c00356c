#pragma once
#include <string>

#include "host/Object.h"
#include "host/ui/Sprite.h"

// Pieces the start page and the settings app share beyond LayoutKit: the hairline between blocks of
// text, the pill-shaped buttons of both screens and glyphs tinted for rich text.
namespace StartLayoutParts {

// A hairline across a column.
void ColumnDivider(host::Object* column, float gapAbove, float gapBelow);

// A rounded button with a centred caption.
host::Object* PillButton(const std::string& name, host::Object* parent, float x, float y, float w, float h,
                         host::Color face, host::Color ink, const std::string& caption, float textSize = 46);

// Inline pictures in rich text are drawn in their own colours, so a white glyph from the art
// folder is recoloured here for use after a line of text.
host::SpritePtr TintedGlyph(const std::string& svgName, host::Color colour);

}  // namespace StartLayoutParts
