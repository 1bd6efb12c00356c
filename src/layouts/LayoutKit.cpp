/*
 * Builds interface objects from a few primitives that the larger builders combine. Box places a
 * child by coordinates, and Text and Picture put a label or image in such a box. Column, Height
 * and FlowText serve objects that a layout group places instead, and ScrollColumn, CardPage and
 * TitledList are assembled from those. Plain pictures and labels let taps through, while Face
 * takes them unless told not to.
 */
#include "layouts/LayoutKit.h"

#include <algorithm>

#include "host/Instance.h"
#include "host/Language.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/Palette.h"
#include "shell/AppController.h"
#include "shell/EmptyListHint.h"
#include "shell/ShellArt.h"
#include "shell/UnreadBadge.h"
#include "shell/ViewController.h"

namespace LayoutKit {

namespace {

// Alignment is passed apart from the style because FlowText forces top-left whatever the style
// says. With `singleLine` off, wrapping and overflow stay as the label has them, so a caller
// wanting an ellipsis on wrapped text sets it afterwards.
void ApplyStyle(host::Label* label, const TextStyle& style, host::TextAlignment alignment) {
    label->SetFontSize(style.size);
    label->SetFontStyle(style.bold ? host::FontStyles::Bold : host::FontStyles::Normal);
    label->SetColor(style.colour);
    label->SetAlignment(alignment);
    if (style.singleLine) {
        label->SetEnableWordWrapping(false);
        label->SetOverflowMode(host::TextOverflowModes::Ellipsis);
    }
    // Lets a tap on the words reach the button or surface behind them.
    label->raycastTarget = false;
}

}  // namespace

std::string BackGlyph() { return host::IsRightToLeft() ? "chevron_right" : "back"; }
std::string OnwardGlyph() { return host::IsRightToLeft() ? "back" : "chevron_right"; }

// The label's present size becomes the upper limit, so set the style first. A label of size 40
// then varies between 28 and 40 by default.
host::Label* ShrinksToFit(host::Label* label, float smallest) {
    label->SetFontSizeMax(label->fontSize());
    label->SetFontSizeMin(smallest);
    label->SetEnableAutoSizing(true);
    return label;
}

// Anchor and pivot both sit at the parent's top-left corner. The transform's y grows upward, hence
// the sign change: y = 520 becomes -520.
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

// The component goes on the parent because the pill is the part that gets hidden. The digits take
// 0.58 of the height but at least 28: a height of 40 gives 28 rather than 23.2, and 60 gives 34.8.
UnreadBadge* Badge(host::Object* parent, float x, float y, float height, std::function<int()> count) {
    host::Object* pill = Box("Badge", parent, x, y, height, height);
    Fill("Disc", pill, Palette::Badge, height / 2);
    auto* number =
        Text("Count", pill, "", 0, 0, 0, height,
             {std::max(28.f, height * 0.58f), true, Palette::TextOnColour, host::TextAlignment::Center});
    // The label was made with no width. Tying it to the pill's edges keeps the number centred when
    // the pill widens for more digits.
    number->transform()->SetAnchors({0, 0}, {1, 1});
    number->transform()->SetSizeDelta({0, 0});
    number->transform()->SetAnchoredPosition({0, 0});
    auto* badge = parent->AddComponent<UnreadBadge>();
    badge->Count = std::move(count);
    badge->Pill = pill;
    badge->Number = number;
    badge->width = height;
    badge->widthPerExtra = height * 0.36f;
    pill->SetActive(false);
    return badge;
}

// Adds a stretched child, whereas Face puts the image on the object itself. Call it before adding
// the content that should be drawn over it.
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
    ApplyStyle(label, style, style.alignment);
    return label;
}

// Overrides any position and size set by Box. The maximum offset is measured from the parent's
// top-right corner, so insets there are negative: right = 20 becomes -20.
void Stretch(host::Object* o, float left, float top, float right, float bottom) {
    host::RectTransform* rt = o->transform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-right, -top});
}

host::Image* Face(host::Object* o, host::Color colour, float radius, bool takesTaps) {
    auto* image = o->AddComponent<host::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(radius);
    image->raycastTarget = takesTaps;
    return image;
}

// Spare height isn't shared out among the children, so it stays empty unless a child asks for it
// with a flexible height.
host::VerticalLayoutGroup* Column(host::Object* o, host::RectOffset padding, float spacing) {
    auto* column = o->AddComponent<host::VerticalLayoutGroup>();
    column->padding = padding;
    column->spacing = spacing;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    return column;
}

// Minimum and preferred height are equal, so a column short of space can't squeeze the object.
host::LayoutElement* Height(host::Object* o, float height) {
    auto* e = o->AddComponent<host::LayoutElement>();
    e->minHeight = height;
    e->preferredHeight = height;
    return e;
}

void IgnoreLayout(host::Object* o) { o->AddComponent<host::LayoutElement>()->ignoreLayout = true; }

host::ScrollRect* ScrollColumn(host::Object* view, const std::string& columnName, host::RectOffset padding,
                               float spacing) {
    // The clear face gives the mask its shape and catches drags between the rows; the mask then
    // keeps that face from being drawn.
    Face(view, host::Color::Clear());
    view->AddComponent<host::Mask>()->SetShowMaskGraphic(false);
    auto* scroll = view->AddComponent<host::ScrollRect>();
    scroll->viewport = view->transform();
    host::Object* column = host::Object::Create(columnName, view);
    // Anchored along the view's top edge with the pivot at the top, so the column takes the view's
    // width and grows downward as rows arrive.
    column->transform()->SetAnchors({0, 1}, {1, 1});
    column->transform()->SetPivot({0.5f, 1});
    column->transform()->SetSizeDelta({0, 0});
    Column(column, padding, spacing);
    // The column's anchors give it no height. This takes the height from the layout group, and the
    // scroll range depends on it.
    column->AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = column->transform();
    return scroll;
}

// Sets no position or size, so the parent needs a layout group such as Column. Pass `singleLine`
// as false for text that should wrap; the default cuts it to one line.
host::Label* FlowText(const std::string& name, host::Object* parent, const TextStyle& style,
                      float lineSpacing) {
    auto* label = host::Object::Create(name, parent)->AddComponent<host::Label>();
    ApplyStyle(label, style, host::TextAlignment::TopLeft);
    label->SetLineSpacing(lineSpacing);
    label->SetFollowsUserTextScale(true);  // reading text grows with the player's text size
    return label;
}

// Setting RootUI here is what lets HideScreenUntilWindowed find the screen later.
host::Object* AppScreen(AppController* app, bool takesTaps) {
    host::Object* screen = host::Object::Create("Screen", app->gameObject());
    screen->transform()->Stretch();
    Face(screen, Palette::Background, 0, takesTaps);
    app->RootUI = screen->transform();
    return screen;
}

// Does nothing while RootUI is null, so call it after the screen has been assigned.
void HideScreenUntilWindowed(AppController* app) {
    if (host::Find<ViewController>() && app->RootUI) app->RootUI->gameObject()->SetActive(false);
}

host::ScrollRect* CardPage(host::Object* screen, float margin) {
    host::Object* view = host::Object::Create("Scroll", screen);
    view->transform()->Stretch();
    // More room below the last card, so it can be scrolled clear of the screen's bottom edge.
    return ScrollColumn(view, "Page", {margin, margin, margin, 64}, 24);
}

// The header row is 64 high: 8 above the caption and 56 for its box. The list gets no fixed
// height, so its rows decide it.
host::Object* TitledList(host::Object* page, const std::string& headerName, const std::string& caption,
                         const std::string& listName) {
    host::Object* header = host::Object::Create(headerName, page);
    Height(header, 64);
    Text("Caption", header, caption, 8, 8, 600, 56, {40, true, Palette::TextPrimary});
    host::Object* list = host::Object::Create(listName, page);
    Face(list, Palette::Surface, 28, false);
    Column(list, {}, 0);
    return list;
}

// The hint component sits on the list, not on the note it shows and hides. The note is a row of
// the same column, 136 high.
void EmptyNote(host::Object* list, const std::string& text) {
    host::Object* note = host::Object::Create("EmptyNote", list);
    Height(note, 136);
    Text("Text", note, text, 40, 0, 900, 136, {38, false, Palette::TextSecondary});
    auto* hint = list->AddComponent<EmptyListHint>();
    hint->list = list;
    hint->hint = note;
}

}  // namespace LayoutKit
