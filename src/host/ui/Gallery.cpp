/*
 * Builds a demo scene of UI elements. BuildUiGallery makes the canvas root, then each section
 * function adds a white panel at a fixed distance from the top and fills it. Band and Box place
 * objects, Text and Fill give them something to draw, and the sections attach layout and
 * interaction on top. Helper coordinates run down from the parent's top edge and are negated for
 * the transforms, whose y runs up. RegisterUiGallery passes the builder to SceneManager instead of
 * running it itself.
 */
#include "host/ui/Gallery.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "host/Log.h"
#include "host/Scene.h"
#include "host/input/Input.h"
#include "host/ui/Ui.h"

namespace host {

namespace {

const Color kInk = Color::Hex(0x1C1C28);
const Color kMuted = Color::Hex(0x6B6F80);
const Color kAccent = Color::Hex(0x2F6FED);
const Color kPanel = Color::White();

// A child anchored to its parent's top edge: `top` units down, `height` tall, with side margins.
Object* Band(const char* name, Object* parent, float top, float height, float left = 40, float right = 40) {
    Object* o = Object::Create(name, parent);
    RectTransform* t = o->transform();
    t->SetAnchors({0, 1}, {1, 1});
    t->SetPivot({0.5f, 1});
    // The anchors span the parent's width, so this is relative to it: margins of 40 and 40 make
    // the band 80 narrower.
    t->SetSizeDelta({-(left + right), height});
    // Uneven margins move the centre by half their difference: left 60 and right 20 shift it 20 to
    // the right.
    t->SetAnchoredPosition({(left - right) / 2, -top});
    return o;
}

// A child placed by its top-left corner inside its parent.
Object* Box(const char* name, Object* parent, float x, float y, float w, float h) {
    Object* o = Object::Create(name, parent);
    RectTransform* t = o->transform();
    // Anchor and pivot both sit at the top-left corner, so the size is absolute and x, y are plain
    // offsets.
    t->SetAnchors({0, 1}, {0, 1});
    t->SetPivot({0, 1});
    t->SetSizeDelta({w, h});
    t->SetAnchoredPosition({x, -y});
    return o;
}

Label* Text(Object* o, const std::string& text, float size, Color color = kInk,
            TextAlignment align = TextAlignment::TopLeft) {
    auto* l = o->AddComponent<Label>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetAlignment(align);
    // Lets a tap on a caption reach the button behind it. RichTextPanel turns this back on for its
    // links.
    l->raycastTarget = false;
    return l;
}

Image* Fill(Object* o, Color color, float radius = 0) {
    auto* i = o->AddComponent<Image>();
    i->SetColor(color);
    i->SetCornerRadius(radius);
    return i;
}

Object* Panel(const char* name, Object* parent, float top, float height) {
    // Takes Band's default margins of 40; ScrollList and Graph override the width and position to
    // sit side by side.
    Object* p = Band(name, parent, top, height);
    Fill(p, kPanel, 28);
    return p;
}

// A small PNG made here, so the bitmap path is shown without a file.
SpritePtr Checkerboard() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 140, 140);
    cairo_t* cr = cairo_create(s);
    // Seven squares of 20 pixels fill each 140 pixel side. An odd x + y is dark, so the top-left
    // square is light and its neighbours are dark.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            bool dark = (x + y) % 2;
            cairo_set_source_rgb(cr, dark ? 0.18 : 0.95, dark ? 0.43 : 0.75, dark ? 0.93 : 0.2);
            cairo_rectangle(cr, x * 20, y * 20, 20, 20);
            cairo_fill(cr);
        }
    // Only the drawing context is released here; the surface is still needed for encoding.
    cairo_destroy(cr);
    std::vector<uint8_t> bytes;
    // Cairo delivers the PNG in pieces, so the callback appends each one to the vector passed as
    // the closure. The lambda captures nothing because it must convert to a C function pointer.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return Sprite::LoadImage(bytes);
}

// A round check mark; `fill` white makes a picture meant to be tinted.
SpritePtr Badge(const char* fill = "#F5A524", const char* mark = "white") {
    // Both arguments are pasted into quoted SVG attributes as they are, so they must be plain
    // colour values without quotes.
    return Sprite::FromSvg(std::string("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' "
                                       "viewBox='0 0 48 48'><circle cx='24' cy='24' r='22' fill='") +
                               fill + "'/><path d='M14 25 l7 7 l13 -15' stroke='" + mark +
                               "' stroke-width='5' fill='none' stroke-linecap='round'/></svg>",
                           "badge");
}

// Counts taps on the gallery's button and shows the count.
class TapCounter : public Component {
public:
    Label* label = nullptr;
    int taps = 0;
    void Count() {
        ++taps;
        // The label may be null, in which case taps are still counted.
        if (label) label->SetText("Tapped " + std::to_string(taps) + (taps == 1 ? " time" : " times"));
    }
};

// Logs the link under a tap, as the game's link labels do.
class LinkProbe : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& e) override {
        auto* label = GetComponent<Label>();
        int index = label ? label->FindIntersectingLink(e.position) : -1;
        // The index is negative when there is no label or no link was hit, so the ID is looked up
        // only from 0 up.
        Log::Info("Gallery link: " + std::to_string(index) +
                  (index >= 0 ? " " + label->textInfo().linkInfo[size_t(index)].GetLinkID() : ""));
    }
};

void Pictures(Object* canvas) {
    Object* p = Panel("Pictures", canvas, 170, 250);
    Text(Box("Caption", p, 32, 16, 940, 50), "Images: colour, SVG, tinted SVG, PNG, mask, aspect fitter", 32,
         kMuted);
    // A step of 160.8 leaves 20.8 between pictures 140 wide; the sixth runs from 836 to 976.
    auto x = [](int i) { return 32 + i * 160.8f; };
    Fill(Box("Plain", p, x(0), 80, 140, 140), kAccent, 24);
    auto* svg = Box("Svg", p, x(1), 80, 140, 140)->AddComponent<Image>();
    svg->SetSprite(Sprite::Load("svg/app_mail.svg"));
    // Falls back to the drawn badge when the load gave no sprite.
    if (!svg->sprite()) svg->SetSprite(Badge());
    auto* tinted = Box("Tinted", p, x(2), 80, 140, 140)->AddComponent<Image>();
    tinted->SetSprite(Badge("white", "#1C1C28"));
    tinted->SetColor(Color::Hex(0x8E44AD));
    auto* png = Box("Png", p, x(3), 80, 140, 140)->AddComponent<Image>();
    png->SetSprite(Checkerboard());
    Object* mask = Box("Mask", p, x(4), 80, 140, 140);
    // A radius of 70 is half the side, which makes the mask a circle.
    Fill(mask, Color::White(), 70);
    mask->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // Overhangs the mask by 40 on every side (140 + 40 + 40 = 220), so the clipping is visible.
    Object* inside = Box("Inside", mask, -40, -40, 220, 220);
    inside->AddComponent<Image>()->SetSprite(Checkerboard());
    Object* fitted = Box("Fitted", p, x(5), 80, 140, 140);
    Fill(fitted, Color::Hex(0xE5E7EE), 12);
    Object* inner = Object::Create("Ratio", fitted);
    // The inner object gets no size of its own; the fitter works it out from the ratio and the 140
    // by 140 parent.
    auto* ratio = inner->AddComponent<AspectRatioFitter>();
    ratio->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    ratio->aspectRatio = 0.6f;
    Fill(inner, Color::Hex(0x27AE60), 20);
}

void RichTextPanel(Object* canvas) {
    Object* p = Panel("RichText", canvas, 440, 330);
    Object* box = Box("Label", p, 32, 28, 944, 290);
    Label* l = Text(
        box,
        "<b>Bold</b>, <i>italic</i>, <b><i>both</i></b>, <u>underline</u>, <s>strike</s>.\n"
        "<color=red>Red</color>, <#1D8E00>green</color>, <color=#2F6FED>blue</color>, "
        "<size=+10>bigger</size>, <size=26>smaller</size>, a picture <sprite=0> inline.\n"
        "<line-height=160%>A roomy line with <link=https://example.org><u><color=#2F6FED>a link</color></u>"
        "</link> to tap.</line-height>\n"
        "Unknown tags stay: <note>, a lone > and a < too. Long text wraps at the edge of the box.",
        38);
    // The sprite tag in the text refers to this list by index, so 0 is the badge.
    l->SetSpriteAsset({Badge()});
    // Text switched this off, but LinkProbe needs the label to receive the click.
    l->raycastTarget = true;
    box->AddComponent<LinkProbe>();
}

void Buttons(Object* canvas) {
    Object* p = Panel("Buttons", canvas, 790, 170);
    Object* tap = Box("Tap", p, 32, 25, 300, 120);
    Fill(tap, kAccent, 60);
    // Button looks for a Graphic on its own object, so it tints the Image that Fill added.
    auto* button = tap->AddComponent<Button>();
    Object* tapText = Object::Create("Text", tap);
    tapText->transform()->Stretch();
    Text(tapText, "Tap me", 40, Color::White(), TextAlignment::Center)->SetFontStyle(FontStyles::Bold);
    Object* off = Box("Disabled", p, 364, 25, 300, 120);
    Fill(off, kAccent, 60);
    off->AddComponent<Button>()->SetInteractable(false);
    Object* offText = Object::Create("Text", off);
    offText->transform()->Stretch();
    Text(offText, "Disabled", 40, Color::White(), TextAlignment::Center);
    Object* count = Box("Count", p, 696, 25, 280, 120);
    auto* counter = p->AddComponent<TapCounter>();
    counter->label = Text(count, "Not tapped yet", 34, kMuted, TextAlignment::Left);
    // The listener holds a raw pointer to the counter, which sits on the panel above the button,
    // so that component must last as long as the button can be tapped.
    button->onClick.AddListener([counter] { counter->Count(); });
}

void ScrollList(Object* canvas) {
    Object* p = Panel("List", canvas, 980, 720);
    // The panel becomes 590 narrower than the canvas instead of 80. Moving it left by 255, half of
    // the 510 difference, keeps its left edge at the 40 margin.
    p->transform()->SetSizeDelta({-590, 720});
    p->transform()->SetAnchoredPosition({-255, -980});
    Object* viewport = Object::Create("Viewport", p);
    RectTransform* vt = viewport->transform();
    vt->Stretch();
    // Takes 32 off each stretched dimension, so the panel's white shows around the viewport.
    vt->SetSizeDelta({-32, -32});
    Fill(viewport, Color::Hex(0xEEF0F5), 18);
    viewport->AddComponent<Mask>();
    Object* content = Object::Create("Content", viewport);
    RectTransform* ct = content->transform();
    ct->SetAnchors({0, 1}, {1, 1});
    ct->SetPivot({0.5f, 1});
    // Starts with no height of its own; the ContentSizeFitter below supplies it from the rows.
    ct->SetSizeDelta({0, 0});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 6;
    group->padding = {12, 12, 12, 12};
    group->childForceExpandHeight = false;
    // Fifty rows of 84, 49 gaps of 6 and padding of 24 come to 4518, against a viewport 688 tall,
    // so the list has plenty to scroll.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 1; i <= 50; ++i) {
        std::string name = "Row" + std::to_string(i);
        Object* row = Object::Create(name, content);
        Fill(row, i % 2 ? Color::White() : Color::Hex(0xF7F8FB), 12);
        row->AddComponent<LayoutElement>()->preferredHeight = 84;
        // No listener is added, so tapping a row shows only the pressed tint.
        row->AddComponent<Button>();
        Object* t = Object::Create("Text", row);
        t->transform()->Stretch();
        t->transform()->SetSizeDelta({-40, 0});
        Text(t, "Row " + std::to_string(i), 34, kInk, TextAlignment::Left);
    }
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = ct;
    scroll->viewport = vt;
}

void Graph(Object* canvas) {
    Object* p = Panel("Graph", canvas, 980, 720);
    p->transform()->SetSizeDelta({-590, 720});
    // Mirrors the list: the same width moved right by 255, which keeps the right edge at the 40
    // margin.
    p->transform()->SetAnchoredPosition({255, -980});
    Text(Box("Caption", p, 28, 16, 420, 50), "Polyline", 32, kMuted);
    Object* area = Box("Area", p, 28, 80, 434, 610);
    Fill(area, Color::Hex(0xF7F8FB), 12);
    // Lines at 122, 244, 366 and 488 divide the 610 tall area into five equal bands.
    for (int i = 1; i < 5; ++i) Fill(Box("Grid", area, 0, 122.f * i, 434, 2), Color::Hex(0xE1E4EC));
    Object* line = Object::Create("Line", area);
    line->transform()->Stretch();
    auto* poly = line->AddComponent<Polyline>();
    poly->SetColor(Color::Hex(0x27AE60));
    poly->SetLineWidth(8);
    const float values[] = {0.2f, 0.35f, 0.3f, 0.55f, 0.5f, 0.8f, 0.7f, 0.9f};
    // The count is set first because the points are then filled in by index. Coordinates are
    // relative to the area's centre: -217 and -305 are its left and bottom edges, and 30 is a
    // margin. The first point lands at (-187, -163) and the last at (184, 229).
    poly->SetPositionCount(8);
    for (int i = 0; i < 8; ++i)
        poly->SetPosition(i, Vec3{-217 + 30 + i * 53.f, -305 + 30 + values[i] * 560, 0});
}

void Grid(Object* canvas) {
    Object* p = Panel("Grid", canvas, 1720, 390);
    Text(Box("Caption", p, 32, 16, 900, 50), "Grid layout: 5 columns, text alignment", 32, kMuted);
    Object* cells = Box("Cells", p, 32, 80, 944, 150);
    auto* grid = cells->AddComponent<GridLayoutGroup>();
    grid->cellSize = {176, 140};
    grid->spacing = {16, 16};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Five cells of 176 and four gaps of 16 add up to 944, exactly the width of the Cells box;
    // changing one means changing the others.
    grid->constraintCount = 5;
    const char* icons[] = {"svg/app_text.svg", "svg/app_mail.svg", "svg/app_news.svg", "svg/app_bank.svg",
                           "svg/app_circle.svg"};
    for (const char* icon : icons) {
        Object* cell = Object::Create("Cell", cells);
        Fill(cell, Color::Hex(0xEEF0F5), 20);
        Object* pic = Object::Create("Icon", cell);
        pic->transform()->Stretch();
        // Leaves 136 by 120 inside the cell. That is not square, so the aspect is preserved below
        // to keep icons undistorted.
        pic->transform()->SetSizeDelta({-40, -20});
        auto* img = pic->AddComponent<Image>();
        img->SetSprite(Sprite::Load(icon));
        if (!img->sprite()) img->SetSprite(Badge());
        img->SetPreserveAspect(true);
    }
    const std::pair<const char*, TextAlignment> aligned[] = {
        {"Left", TextAlignment::Left}, {"Centre", TextAlignment::Center}, {"Right", TextAlignment::Right}};
    for (int i = 0; i < 3; ++i) {
        // Boxes start at 32, 352 and 672, and the last ends at 976, in line with the right edge of
        // the cells above.
        Object* box = Box("Aligned", p, 32 + i * 320.f, 250, 304, 110);
        Fill(box, Color::Hex(0xF7F8FB), 14);
        Object* text = Object::Create("Text", box);
        text->transform()->Stretch();
        text->transform()->SetSizeDelta({-48, 0});
        Text(text, aligned[i].first, 36, kInk, aligned[i].second);
    }
}

}  // namespace

void BuildUiGallery() {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->transform()->Stretch();
    Fill(canvas, Color::Hex(0xE9ECF2));
    Object* title = Band("Title", canvas, 50, 100);
    Text(title, "<b>UI gallery</b>  <size=-16><color=#6B6F80>one of each element</color></size>", 64, kInk,
         TextAlignment::Left);
    // Each section hard-codes its top, so a taller panel means moving those below it: Pictures
    // spans 170 to 420 and RichText starts at 440. ScrollList and Graph share the top 980.
    Pictures(canvas);
    RichTextPanel(canvas);
    Buttons(canvas);
    ScrollList(canvas);
    Graph(canvas);
    Grid(canvas);
}

void RegisterUiGallery() {
    SceneManager::Register("UiGallery", [] { BuildUiGallery(); });
}

}  // namespace host
