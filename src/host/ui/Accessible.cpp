/*
 * Turns a control into the line a screen reader speaks. Describe takes the name set on the
 * control's Accessible, else the text of its labels, else the object's own name, then adds role
 * and state. Label text goes through Spoken, which reduces markup to plain words.
 */
#include "host/ui/Accessible.h"

#include "host/Object.h"
#include "host/render/TreeWalk.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RichText.h"

namespace host {

namespace {

// "Yes" and "No" on two lines become "Yes / No". A label holding only a picture comes out empty,
// and LabelsTextIn then skips it without adding a separator.
std::string Spoken(const std::string& markup) {
    std::string out;
    for (char c : ParseRichText(markup, 10).plain) {
        if (c == '\n')
            out += " / ";
        else if (c != '\r')
            out += c;
    }
    // An inline picture (U+FFFC) says nothing.
    for (size_t at; (at = out.find("\xEF\xBF\xBC")) != std::string::npos;) out.erase(at, 3);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return out;
}

}  // namespace

std::string Accessible::LabelsText(const Object* object) {
    // Reaches from -1e9 to 1e9 on both axes, so position rules out no label in practice; one
    // without area is still skipped.
    return LabelsTextIn(object, {-1e9f, -1e9f, 2e9f, 2e9f});
}

std::string Accessible::LabelsTextIn(const Object* object, const Rect& view) {
    std::string out;
    if (!object) return out;
    for (Label* label : const_cast<Object*>(object)->GetComponentsInChildren<Label>(false)) {
        const Rect shown = Intersect(label->transform()->worldRect(), view);
        if (shown.width <= 0 || shown.height <= 0) continue;
        const std::string said = Spoken(label->text());
        if (said.empty()) continue;
        if (!out.empty()) out += ". ";
        out += said;
    }
    return out;
}

std::string Accessible::Describe(const Object* object) {
    if (!object) return "";
    const auto* a = const_cast<Object*>(object)->GetComponent<Accessible>();
    std::string name = a && !a->name.empty() ? a->name : LabelsText(object);
    // A picture alone: its object's name says what it is ("Close", "Back").
    if (name.empty()) name = object->name();
    // Added after the fallbacks, so a prefix alone does not count as a name.
    if (a) name = a->prefix + name;
    std::string out;
    for (const std::string& part :
         {name, a ? a->role : std::string("Button"), a ? a->state : std::string()}) {
        if (part.empty()) continue;
        out += part;
        const char last = out.back();
        // A part keeps its own closing mark: "Ready?" and "Button" give "Ready? Button."
        if (last != '.' && last != '!' && last != '?') out += '.';
        out += ' ';
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace host
