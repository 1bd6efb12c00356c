#include <string>
#include <string_view>
#include <vector>

#include "shell/Utility.h"

namespace {

struct Span {
    std::string_view name, open, close;
};

// The content's own tags and what each writes; any other name writes nothing.
constexpr Span kSpans[] = {
    {"h", "<b><i>", "</i></b>"},        {"bold", "<b>", "</b>"},
    {"italic", "<i>", "</i>"},          {"red", "<color=red>", "</color>"},
    {"green", "<#1D8E00>", "</color>"},
};

const Span* FindSpan(std::string_view name) {
    for (const Span& span : kSpans)
        if (span.name == name) return &span;
    return nullptr;
}

}  // namespace

// One pass, left to right. "<end>" closes the most recently opened span. A ">" always ends a tag,
// even without its "<", and the tag buffer is only cleared there, so stray characters behave the
// way content authors have come to rely on.
std::string Utility::FormatData(const std::string& data) {
    bool readingTag = false;
    std::string tag, output;
    std::vector<std::string> open;
    for (char c : data) {
        if (c == '<') {
            readingTag = true;
        } else if (c == '>') {
            if (tag != "end") {
                if (const Span* span = FindSpan(tag)) output += span->open;
                open.push_back(std::move(tag));
            } else if (!open.empty()) {
                if (const Span* span = FindSpan(open.back())) output += span->close;
                open.pop_back();
            }
            tag.clear();
            readingTag = false;
        } else if (readingTag) {
            tag += c;
        } else {
            output += c;
        }
    }
    return output;
}

std::string Utility::ParseName(const std::string& name) { return name.substr(0, name.find('#')); }
