#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Math.h"

namespace host {

// How one stretch of text looks. Sizes are absolute canvas units; 0 means "the label's own".
struct TextRunStyle {
    bool bold = false, italic = false, underline = false, strike = false;
    std::optional<Color> color;
    float size = 0;
    float lineHeightFactor = 0;  // <line-height=P%>
    float lineHeightUnits = 0;   // <line-height=N>
    int link = -1;               // index into RichText::links
    int sprite = -1;             // this run is one inline picture (U+FFFC)
    bool operator==(const TextRunStyle&) const = default;
};

struct TextRun {
    size_t start = 0, end = 0;  // byte range in RichText::plain
    TextRunStyle style;
};

struct RichLink {
    std::string id;
    size_t byteStart = 0, byteEnd = 0;
    int firstCharacter = 0, length = 0;  // in characters of the plain text
};

// Markup taken apart: the text to show and the styled runs over it.
struct RichText {
    std::string plain;
    std::vector<TextRun> runs;
    std::vector<RichLink> links;
    // "Hello [b|world]!" style dump of the runs, for tests and debugging.
    std::string Describe() const;
};

// The one parser of our rich-text markup: <b> <i> <u> <s> <color=…> <#RRGGBB> <size=…>
// <line-height=…> <sprite=N> <link=ID> <br> and their closing tags. Each kind nests on its own
// stack; an unclosed tag runs to the end; a closing tag with nothing open is dropped. Anything
// else in angle brackets, and a lone "<" or ">", is shown as written.
RichText ParseRichText(std::string_view markup, float baseSize);
// The text as it is, in one plain run.
RichText PlainRichText(std::string_view text);

// Colour names and hex forms (#RGB, #RGBA, #RRGGBB, #RRGGBBAA) as tags accept them.
std::optional<Color> ParseColor(std::string_view value);

}  // namespace host
