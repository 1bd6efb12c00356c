#pragma once
#include <string>

#include "host/Math.h"
#include "host/ui/Label.h"

namespace host {
class Image;
class Object;
}  // namespace host

// Small builders the layouts share. Positions follow the art: x and y of the top-left corner,
// measured from the parent's top-left, y downward; they are turned into anchors here.
namespace LayoutKit {

struct TextStyle {
    float size = 36;
    bool bold = false;
    host::Color colour = host::Color::Black();
    host::TextAlignment alignment = host::TextAlignment::Left;
    bool singleLine = true;  // one line ending in "…" when too long
};

host::Object* Box(const std::string& name, host::Object* parent, float x, float y, float w, float h);
// A picture from the assets' svg folder ("app_text"), tinted.
host::Image* Picture(const std::string& name, host::Object* parent, const std::string& svg, float x, float y,
                     float w, float h, host::Color tint = host::Color::White());
host::Image* Fill(const std::string& name, host::Object* parent, host::Color colour, float radius = 0);
host::Label* Text(const std::string& name, host::Object* parent, const std::string& text, float x, float y,
                  float w, float h, const TextStyle& style);
// Fills the parent, inset by the given margins.
void Stretch(host::Object* o, float left = 0, float top = 0, float right = 0, float bottom = 0);

}  // namespace LayoutKit
