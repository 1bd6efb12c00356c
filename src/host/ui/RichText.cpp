/*
 * Turns rich-text markup into plain text plus styled byte ranges in one pass, and turns colours
 * and runs back into short text for dumps. ParseRichText scans for angle brackets and hands each
 * candidate tag to a Parser, which either changes its open styles and reports true, or leaves its
 * state alone so that the tag is shown as text. Text takes the styles open at the moment it is
 * appended, so pending text has to go in before the next tag is applied. While parsing, byte
 * offsets and the character count advance together in Append.
 */
#include "host/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/Utf8.h"

namespace host {

namespace {

// The cast matters: tolower is undefined for negative values, which a plain char holding a UTF-8
// byte can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. A lone quote or a mismatched pair is returned unchanged, and
// the result still points into the caller's text.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole string has to be a number, so "12px" fails. strtof needs a terminated string, which a
// string_view does not promise, hence the copy.
std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string tmp(s);
    char* end = nullptr;
    float v = std::strtof(tmp.c_str(), &end);
    // strtof also reads "inf", "nan" and overflows to infinity; no size or height can use those.
    if (end != tmp.c_str() + tmp.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct Parser {
    float base = 36;
    RichText out;
    int chars = 0;
    // Counters rather than flags, so two nested b tags need two closing ones before bold ends.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<std::pair<float, bool>> lineHeights;  // value, is a factor
    // Indices into out.links, not pointers, because that vector can reallocate as further links
    // open. The innermost open link is last.
    std::vector<int> links;

    // Snapshot of the innermost open styles. Only one of the two line-height fields is set,
    // depending on how the innermost value was written; with no open tag a field keeps its
    // default, meaning the label's own.
    TextRunStyle Current() const {
        TextRunStyle s;
        s.bold = bold > 0, s.italic = italic > 0, s.underline = underline > 0, s.strike = strike > 0;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        if (!lineHeights.empty()) {
            if (lineHeights.back().second)
                s.lineHeightFactor = lineHeights.back().first;
            else
                s.lineHeightUnits = lineHeights.back().first;
        }
        if (!links.empty()) s.link = links.back();
        return s;
    }

    void Append(std::string_view text, int sprite = -1) {
        if (text.empty()) return;
        TextRunStyle style = Current();
        style.sprite = sprite;
        size_t start = out.plain.size();
        out.plain.append(text);
        chars += Utf8::Length(text);
        // Extends the last run when style and position continue it, so text that arrives in pieces
        // around a literal "<" still ends up as one run. Pictures never merge: two equal sprites
        // side by side must stay two runs.
        if (sprite < 0 && !out.runs.empty() && out.runs.back().style == style && out.runs.back().end == start)
            out.runs.back().end = out.plain.size();
        else
            out.runs.push_back({start, out.plain.size(), style});
    }

    float CurrentSize() const { return sizes.empty() ? base : sizes.back(); }

    // Requires an open link. Everything appended since the tag opened falls in its range,
    // including the text of links nested inside it.
    void CloseLink() {
        RichLink& l = out.links[links.back()];
        l.byteEnd = out.plain.size();
        l.length = chars - l.firstCharacter;
        links.pop_back();
    }

    // Stops at zero, so a stray closing tag cannot cancel a later opening one. Returns true even
    // then, which makes the caller swallow the tag.
    static bool Decrement(int& counter) {
        if (counter > 0) --counter;
        return true;
    }

    // True when `tag` (the text between < and >) is ours and has been applied.
    bool Apply(std::string_view tag) {
        if (tag.empty()) return false;
        size_t eq = tag.find('=');
        std::string name = Lower(tag.substr(0, eq));
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
        bool hasValue = eq != std::string_view::npos;
        if (!hasValue) {
            // The incremented counter is above zero and so converts to true.
            if (name == "b") return ++bold;
            if (name == "i") return ++italic;
            if (name == "u") return ++underline;
            if (name == "s") return ++strike;
            if (name == "br") return Append("\n"), true;
            if (name == "/b") return Decrement(bold);
            if (name == "/i") return Decrement(italic);
            if (name == "/u") return Decrement(underline);
            if (name == "/s") return Decrement(strike);
            if (name == "/color") return colors.empty() || (colors.pop_back(), true);
            if (name == "/size") return sizes.empty() || (sizes.pop_back(), true);
            if (name == "/line-height") return lineHeights.empty() || (lineHeights.pop_back(), true);
            if (name == "/link") return links.empty() || (CloseLink(), true);
            // The tag is not empty and has no "=", so name has at least one character here.
            if (name[0] == '#') {
                auto c = ParseColor(name);
                if (!c) return false;
                colors.push_back(*c);
                return true;
            }
            return false;
        }
        if (name == "color") {
            auto c = ParseColor(value);
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (name == "size") return ApplySize(value);
        if (name == "line-height") {
            // "120%" is stored as the factor 1.2 and "40" as 40 units; the flag beside the value
            // tells them apart.
            bool percent = !value.empty() && value.back() == '%';
            auto n = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
            if (!n || *n < 0) return false;
            lineHeights.emplace_back(percent ? *n / 100 : *n, percent);
            return true;
        }
        if (name == "sprite") {
            int index = -1;
            auto r = std::from_chars(value.data(), value.data() + value.size(), index);
            // Trailing characters, as in "3x", and negative indices reject the tag, since -1
            // already means "no sprite" in a run.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || index < 0) return false;
            // The placeholder is three bytes but one character, so a picture takes up one position
            // in the text and in link ranges.
            Append("\xEF\xBF\xBC", index);
            return true;
        }
        if (name == "link") {
            // The range starts out empty; CloseLink fills in its end and length.
            out.links.push_back({std::string(value), out.plain.size(), out.plain.size(), chars, 0});
            links.push_back(int(out.links.size()) - 1);
            return true;
        }
        return false;
    }

    // Resolves a size to absolute units before pushing it. Percentages and signed values build on
    // the innermost open size, em on the base size. With base 36 and an open size of 40, "50%"
    // gives 20, "+4" gives 44 and "1.5em" gives 54.
    bool ApplySize(std::string_view v) {
        if (v.empty()) return false;
        float size;
        if (v.back() == '%') {
            auto n = ParseNumber(v.substr(0, v.size() - 1));
            if (!n) return false;
            size = CurrentSize() * *n / 100;
        } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "em") {
            auto n = ParseNumber(v.substr(0, v.size() - 2));
            if (!n) return false;
            size = base * *n;
        } else if (v[0] == '+' || v[0] == '-') {
            auto n = ParseNumber(v.substr(1));
            if (!n) return false;
            size = CurrentSize() + (v[0] == '+' ? *n : -*n);
        } else {
            auto n = ParseNumber(v);
            if (!n) return false;
            size = *n;
        }
        if (!std::isfinite(size)) return false;  // a huge percentage or sum
        // The floor of 1 also keeps a parsed size from being 0, which a run would read as "the
        // label's own".
        sizes.push_back(std::max(size, 1.f));
        return true;
    }
};

std::string Hex(Color c) {
    // Rounds to the nearest step: 0.5 becomes 127.5, then 128, printed as 80.
    auto b = [](float v) { return int(std::lround(Clamp01(v) * 255)); };
    char buf[16];
    if (c.a < 1)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return buf;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// Names and hex digits match in any case. A bare tag reaches this only when it starts with "#", so
// names work only as the value of a color tag.
std::optional<Color> ParseColor(std::string_view value) {
    std::string v = Lower(value);
    static const std::pair<const char*, unsigned> kNames[] = {
        {"black", 0x000000},     {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x00FF00},
        {"blue", 0x0000FF},      {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0},
        {"grey", 0x808080},      {"gray", 0x808080},   {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF},
        {"lightblue", 0xADD8E6},
    };
    for (auto& [name, rgb] : kNames)
        if (v == name) return Color::Hex(rgb);
    if (v.size() < 2 || v[0] != '#') return std::nullopt;
    std::string digits = v.substr(1);
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (digits.size() == 3 || digits.size() == 4) {
        std::string wide;
        // Doubles each digit: "f80" becomes "ff8800".
        for (char c : digits) wide += std::string(2, c);
        digits = wide;
    }
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    unsigned long n = std::strtoul(digits.c_str(), nullptr, 16);
    if (digits.size() == 6) return Color::Hex(unsigned(n));
    // The lowest byte is alpha: "#FF000080" gives the colour FF0000 with alpha 128/255, about 0.5.
    return Color::Hex(unsigned(n >> 8), float(n & 0xFF) / 255.f);
}

RichText ParseRichText(std::string_view s, float baseSize) {
    Parser p;
    p.base = baseSize;
    size_t i = 0, textStart = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // Text before the bracket must be appended first, or it would take the style of the tag
        // that follows.
        p.Append(s.substr(textStart, i - textStart));
        size_t close = s.find('>', i + 1);
        size_t nextOpen = s.find('<', i + 1);
        // A second "<" before the ">" makes the first one literal: in "1 < 2 <b>" only the later
        // bracket starts a tag. Quotes are not looked at here, so a quoted value cannot contain
        // either bracket.
        if (close != std::string_view::npos && close < nextOpen && p.Apply(s.substr(i + 1, close - i - 1))) {
            i = textStart = close + 1;
        } else {
            // Not one of ours: the "<" stays as text and scanning goes on right after it.
            textStart = i;
            ++i;
        }
    }
    // The tail goes in before the open links are closed, so that their ranges reach the end of the
    // text.
    p.Append(s.substr(textStart));
    while (!p.links.empty()) p.CloseLink();
    return std::move(p.out);
}

RichText PlainRichText(std::string_view text) {
    RichText r;
    r.plain = std::string(text);
    // Empty text gets no run at all, the same as in ParseRichText.
    if (!text.empty()) r.runs.push_back({0, r.plain.size(), {}});
    return r;
}

std::string RichText::Describe() const {
    std::string out;
    for (const TextRun& run : runs) {
        std::string text = plain.substr(run.start, run.end - run.start);
        const TextRunStyle& s = run.style;
        std::vector<std::string> flags;
        if (s.bold) flags.push_back("b");
        if (s.italic) flags.push_back("i");
        if (s.underline) flags.push_back("u");
        if (s.strike) flags.push_back("s");
        if (s.color) flags.push_back(Hex(*s.color));
        if (s.size > 0) flags.push_back("size=" + Number(s.size));
        if (s.lineHeightFactor > 0) flags.push_back("lh=" + Number(s.lineHeightFactor * 100) + "%");
        if (s.lineHeightUnits > 0) flags.push_back("lh=" + Number(s.lineHeightUnits));
        if (s.link >= 0) flags.push_back("link=" + links[s.link].id);
        if (s.sprite >= 0) {
            flags.push_back("sprite=" + std::to_string(s.sprite));
            // The placeholder character is left out of the dump; a sprite with no other style
            // shows as "[sprite=3|]".
            text.clear();
        }
        if (flags.empty()) {
            out += text;
            continue;
        }
        out += "[";
        for (size_t k = 0; k < flags.size(); ++k) out += (k ? "," : "") + flags[k];
        out += "|" + text + "]";
    }
    return out;
}

}  // namespace host
