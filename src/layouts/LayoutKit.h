#pragma once
#include <functional>
#include <string>

#include "host/Math.h"
#include "host/Object.h"
#include "host/Ref.h"
#include "host/ui/BackControl.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutGroup.h"

class AppController;

namespace host {
class Image;
class LayoutElement;
class ScrollRect;
}  // namespace host

// Small builders the layouts share. Positions follow the art: x and y of the top-left corner,
// measured from the parent's top-left, y downward; they are turned into anchors here.
class UnreadBadge;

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
// The chevrons point the way a page reads: back to the left and onward to the right, the other
// way round in a right-to-left language.
std::string BackGlyph();
std::string OnwardGlyph();
// A short caption in a box of fixed size that takes a smaller size, down to `smallest`, rather
// than losing letters to a longer language.
host::Label* ShrinksToFit(host::Label* label, float smallest = 28);
// A count pill whose top-left is at (x, y), fed by `count`; hidden while it reads 0.
UnreadBadge* Badge(host::Object* parent, float x, float y, float height, std::function<int()> count);
// Fills the parent, inset by the given margins.
void Stretch(host::Object* o, float left = 0, float top = 0, float right = 0, float bottom = 0);

// Pieces for objects that a column places rather than a position, the faces objects show and
// what a tap on them does.

// A plain surface, a hit area (clear) or a button face over the object's whole rectangle.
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
host::LayoutElement* Height(host::Object* o, float height);
// Keeps an object where it is put, out of its parent's column.
void IgnoreLayout(host::Object* o);
// Makes `view` a clear, tappable viewport that clips and scrolls a column named `columnName`,
// which grows with what it holds; the column is the scroll's content.
host::ScrollRect* ScrollColumn(host::Object* view, const std::string& columnName, host::RectOffset padding,
                               float spacing);
// A label for a column, as tall as its lines; it always reads from the top-left.
host::Label* FlowText(const std::string& name, host::Object* parent, const TextStyle& style,
                      float lineSpacing = 0);
// An app's whole screen: "Screen" over the app's object on the background colour, made its RootUI.
host::Object* AppScreen(AppController* app, bool takesTaps = false);
// Called once the app's screen is built: on the phone, the screen stays out of sight until its
// controller's first frame moves it into the app window; drawn before that, it would sit over the
// home screen for a frame. Built alone (no window), it stays shown.
void HideScreenUntilWindowed(AppController* app);
// A page of cards over the whole `screen`: the viewport "Scroll" over the column "Page", `margin`
// around the cards and 24 between them. Returns the scroll.
host::ScrollRect* CardPage(host::Object* screen, float margin);
// A titled list of a page of cards: the caption's row `headerName`, then the rounded surface
// `listName` whose column holds the rows. Returns the list.
host::Object* TitledList(host::Object* page, const std::string& headerName, const std::string& caption,
                         const std::string& listName);

// A quiet line inside `list` while it has no rows ("No activity yet").
void EmptyNote(host::Object* list, const std::string& text);

}  // namespace LayoutKit
