#include "layouts/LayoutKit.h"

#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Sprite.h"
#include "shell/ShellArt.h"

namespace LayoutKit {

host::Object* Box(const std::string& name, host::Object* parent, float x, float y, float w, float h) {
    host::Object* o = host::Object::Create(name, parent);
    host::RectTransform* rt = o->transform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, -y});
    return o;
}

host::Image* Picture(const std::string& name, host::Object* parent, const std::string& svg, float x, float y,
                     float w, float h, host::Color tint) {
    auto* image = Box(name, parent, x, y, w, h)->AddComponent<host::Image>();
    image->SetSprite(host::Sprite::Load(ShellArt::SvgPath(svg)));
    image->SetColor(tint);
    image->raycastTarget = false;
    return image;
}

host::Image* Fill(const std::string& name, host::Object* parent, host::Color colour, float radius) {
    host::Object* o = host::Object::Create(name, parent);
    o->transform()->Stretch();
    auto* image = o->AddComponent<host::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(radius);
    image->raycastTarget = false;
    return image;
}

host::Label* Text(const std::string& name, host::Object* parent, const std::string& text, float x, float y,
                  float w, float h, const TextStyle& style) {
    auto* label = Box(name, parent, x, y, w, h)->AddComponent<host::Label>();
    label->SetText(text);
    label->SetFontSize(style.size);
    label->SetFontStyle(style.bold ? host::FontStyles::Bold : host::FontStyles::Normal);
    label->SetColor(style.colour);
    label->SetAlignment(style.alignment);
    if (style.singleLine) {
        label->SetEnableWordWrapping(false);
        label->SetOverflowMode(host::TextOverflowModes::Ellipsis);
    }
    label->raycastTarget = false;
    return label;
}

void Stretch(host::Object* o, float left, float top, float right, float bottom) {
    host::RectTransform* rt = o->transform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-right, -top});
}

}  // namespace LayoutKit
