#pragma once
#include <string>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/ui/Button.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Sprite.h"
#include "layouts/LayoutKit.h"

namespace host {
class Image;
class Label;
class ScrollRect;
}  // namespace host

// Pieces the start page and the settings app share: surfaces, taps, flowing text in a scrolling
// column, and the pill-shaped buttons of both screens.
namespace StartLayoutParts {

// A plain surface or hit area (clear) of the object's whole rectangle.
host::Image* Face(host::Object* o, host::Color colour, float radius = 0, bool takesTaps = true);

// A tap on `o` calls `action` on `target` while it exists.
template <class T>
host::Button* OnTap(host::Object* o, T* target, void (*action)(T*)) {
    auto* button = o->AddComponent<host::Button>();
    button->onClick.AddListener([ref = host::Ref<T>(target), action] {
        if (T* t = ref.Get()) action(t);
    });
    return button;
}

// A vertical stack whose children take its width and their own preferred heights.
host::VerticalLayoutGroup* Column(host::Object* o, host::RectOffset padding, float spacing);
// Fixes an object's height inside a column.
void Height(host::Object* o, float height);
// A clipping, scrolling viewport over a column that grows with what it holds; returns the column.
host::Object* ScrollColumn(host::Object* view, host::RectOffset padding, float spacing);
// A wrapping rich-text label for a column.
host::Label* FlowText(const std::string& name, host::Object* parent, const LayoutKit::TextStyle& style,
                      const std::string& text = "", float lineSpacing = 0);
// A hairline across a column.
void ColumnDivider(host::Object* column, float gapAbove, float gapBelow);

// A rounded button with a centred caption.
host::Object* PillButton(const std::string& name, host::Object* parent, float x, float y, float w, float h,
                         host::Color face, host::Color ink, const std::string& caption, float textSize = 46);

// Inline pictures in rich text are drawn in their own colours, so a white glyph from the art
// folder is recoloured here for use after a line of text.
host::SpritePtr TintedGlyph(const std::string& svgName, host::Color colour);

}  // namespace StartLayoutParts
