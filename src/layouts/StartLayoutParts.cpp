#include "layouts/StartLayoutParts.h"

#include <cmath>
#include <cstdio>

#include "host/Log.h"
#include "host/Storage.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/ShellArt.h"

using host::Object;
using LayoutKit::TextStyle;

namespace StartLayoutParts {

host::Image* Face(Object* o, host::Color colour, float radius, bool takesTaps) {
    auto* image = o->AddComponent<host::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(radius);
    image->raycastTarget = takesTaps;
    return image;
}

host::VerticalLayoutGroup* Column(Object* o, host::RectOffset padding, float spacing) {
    auto* column = o->AddComponent<host::VerticalLayoutGroup>();
    column->padding = padding;
    column->spacing = spacing;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    return column;
}

void Height(Object* o, float height) {
    auto* e = o->AddComponent<host::LayoutElement>();
    e->minHeight = height;
    e->preferredHeight = height;
}

Object* ScrollColumn(Object* view, host::RectOffset padding, float spacing) {
    Face(view, host::Color::Clear());
    view->AddComponent<host::Mask>()->SetShowMaskGraphic(false);
    auto* scroll = view->AddComponent<host::ScrollRect>();
    scroll->viewport = view->transform();
    Object* column = Object::Create("Column", view);
    column->transform()->SetAnchors({0, 1}, {1, 1});
    column->transform()->SetPivot({0.5f, 1});
    column->transform()->SetSizeDelta({0, 0});
    Column(column, padding, spacing);
    column->AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = column->transform();
    return column;
}

host::Label* FlowText(const std::string& name, Object* parent, const TextStyle& style,
                      const std::string& text, float lineSpacing) {
    auto* label = Object::Create(name, parent)->AddComponent<host::Label>();
    label->SetText(text);
    label->SetFontSize(style.size);
    label->SetFontStyle(style.bold ? host::FontStyles::Bold : host::FontStyles::Normal);
    label->SetColor(style.colour);
    label->SetAlignment(host::TextAlignment::TopLeft);
    label->SetLineSpacing(lineSpacing);
    label->raycastTarget = false;
    return label;
}

void ColumnDivider(Object* column, float gapAbove, float gapBelow) {
    Object* gap = Object::Create("Divider", column);
    Height(gap, gapAbove + 1.5f + gapBelow);
    Object* line = LayoutKit::Box("Line", gap, 0, gapAbove, 0, 1.5f);
    line->transform()->SetAnchors({0, 1}, {1, 1});
    line->transform()->SetSizeDelta({0, 1.5f});
    Face(line, host::Color::Hex(0xDDE2E8), 0, false);
}

Object* PillButton(const std::string& name, Object* parent, float x, float y, float w, float h,
                   host::Color face, host::Color ink, const std::string& caption, float textSize) {
    Object* button = LayoutKit::Box(name, parent, x, y, w, h);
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
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", int(std::lround(colour.r * 255)),
                  int(std::lround(colour.g * 255)), int(std::lround(colour.b * 255)));
    for (size_t at = svg.find("#FFFFFF"); at != std::string::npos; at = svg.find("#FFFFFF", at + 7))
        svg.replace(at, 7, hex);
    return host::Sprite::FromSvg(svg, svgName + hex);
}

}  // namespace StartLayoutParts
