/*
 * Turns straight quotes into curly ones, reports faulty markup, counts words, converts amounts and
 * compares ids, mostly by walking UTF-8 text byte by byte. Typesetting, the label check and the
 * word count all ask TagEnd what a tag is, so they agree on which "<" is plain text; the profile
 * check follows a looser rule of its own. Both checks keep a stack of open spans and return
 * problems instead of stopping at the first. Amounts stay in integer cents throughout, and whole
 * numbers are read through the same parser. No call leaves state behind for the next.
 */
#include "Prose.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/Utf8.h"

namespace content {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A tag is "<", then characters without blanks or another "<", then ">". Anything else that
// starts with "<" is plain text ("<3").
size_t TagEnd(std::string_view text, size_t open) {
    // "<>" is no tag either, so callers that get an index back can rely on at least one character
    // between the brackets.
    for (size_t j = open + 1; j < text.size(); ++j) {
        if (text[j] == '>') return j > open + 1 ? j : std::string_view::npos;
        if (text[j] == '<' || IsSpace(text[j])) return std::string_view::npos;
    }
    return std::string_view::npos;
}

// Dashes, curly quotes, ellipses and the like (U+2000–U+206F), and Latin-1 signs (U+00A0–U+00BF):
// they sit between words without being one.
bool IsPunctuation(std::string_view text, size_t at) {
    // `at` must be the first byte of a character. Letters such as é (U+00E9) lie outside both
    // ranges and count as parts of words.
    const char32_t c = host::Utf8::Decode(text, at);
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0xA0 && c <= 0xBF);
}

bool EndsWith(const std::string& s, std::string_view tail) {
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than `tail`.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Looks at the text already written, so a quote right after an opening curly quote opens too, as
// in a quotation that starts with another one.
bool OpensQuote(const std::string& out) {
    if (out.empty()) return true;
    char prev = out.back();
    if (IsSpace(prev) || std::strchr("([{/-", prev)) return true;
    return EndsWith(out, "\u2014") || EndsWith(out, "\u2013") || EndsWith(out, "\u201C") ||
           EndsWith(out, "\u2018");
}

}  // namespace

std::string Typeset(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') {
            size_t end = TagEnd(text, i);
            if (end != std::string_view::npos) {
                out.append(text.substr(i, end - i + 1));
                i = end;
                continue;
            }
        }
        if (c == '\'') {
            // Before a digit the mark is an apostrophe even after a blank: '90s becomes ’90s,
            // while 'yes' opens with ‘ and closes with ’.
            bool nextIsDigit = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
            out += OpensQuote(out) && !nextIsDigit ? "\u2018" : "\u2019";
        } else if (c == '"') {
            out += OpensQuote(out) ? "\u201C" : "\u201D";
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<MarkupProblem> CheckLabelMarkup(std::string_view text) {
    static const std::vector<std::string> kSpans = {"b", "i", "color", "size", "line-height", "link"};
    std::vector<MarkupProblem> problems;
    std::vector<std::pair<std::string, size_t>> open;  // span name, where its tag starts
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        size_t end = TagEnd(text, i);
        if (end == std::string_view::npos) continue;
        std::string tag(text.substr(i + 1, end - i - 1));
        std::string shown = "<" + tag + ">";
        if (tag[0] == '/') {
            std::string name = tag.substr(1);
            // Searches from the innermost span outwards, so with nested spans of the same name the
            // closing tag ends the latest.
            auto it = std::find_if(open.rbegin(), open.rend(), [&](auto& o) { return o.first == name; });
            if (it == open.rend()) {
                problems.push_back({i, false, "'" + shown + "' closes nothing"});
            } else {
                // In "<b><i></b>" the </b> is reported for closing before </i>, then only b is
                // removed. The i stays open, so a later </i> still finds its partner.
                if (it != open.rbegin())
                    problems.push_back(
                        {i, false, "'" + shown + "' closes before '</" + open.back().first + ">'"});
                // A reverse iterator's base() points one element past it, so it is advanced once
                // to erase the element that was found.
                open.erase(std::next(it).base());
            }
        } else if (tag[0] == '#') {
            // Seven characters are the '#' and six hex digits. The span is stored as "color"
            // because </color> is what closes it.
            bool hex = tag.size() == 7 && std::all_of(tag.begin() + 1, tag.end(), [](char c) {
                           return std::isxdigit(static_cast<unsigned char>(c));
                       });
            if (hex)
                open.emplace_back("color", i);
            else
                problems.push_back({i, false, "'" + shown + "' is not a colour; write <#RRGGBB>"});
        } else {
            size_t eq = tag.find('=');
            std::string name = tag.substr(0, eq);
            bool hasValue = eq != std::string::npos && eq + 1 < tag.size();
            if (name == "sprite") {
                // all_of is true for an empty range, so hasValue is what rejects "<sprite=>". A
                // sprite stands alone and is not put on the stack.
                bool digits = hasValue && std::all_of(tag.begin() + long(eq) + 1, tag.end(), [](char c) {
                                  return std::isdigit(static_cast<unsigned char>(c));
                              });
                if (!digits)
                    problems.push_back(
                        {i, false, "'" + shown + "' needs a picture number, as in <sprite=0>"});
            } else if (std::find(kSpans.begin(), kSpans.end(), name) == kSpans.end()) {
                // A rejected tag opens no span, so its closing tag is reported as well, as closing
                // nothing.
                problems.push_back({i, false, "'" + shown + "' is not a markup tag; it shows as typed"});
            } else if ((name == "b" || name == "i") ? eq != std::string::npos : !hasValue) {
                problems.push_back({i, false, "'" + shown + "' is not a markup tag; it shows as typed"});
            } else {
                open.emplace_back(name, i);
            }
        }
        i = end;
    }
    // These come after the problems found on the way, so the result is not sorted by offset.
    for (auto& [name, at] : open)
        problems.push_back({at, false, "'<" + name + "…>' is never closed with '</" + name + ">'"});
    return problems;
}

std::vector<MarkupProblem> CheckProfileMarkup(std::string_view text) {
    static const std::vector<std::string> kNames = {"h", "bold", "italic", "red", "green"};
    std::vector<MarkupProblem> problems;
    std::vector<std::pair<std::string, size_t>> open;
    bool reading = false;
    size_t tagStart = 0;
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') {
            // A second '<' inside an unfinished tag neither restarts it nor joins its name:
            // "<re<d>" is read as "red", starting at the first '<'.
            if (!reading) tagStart = i;
            reading = true;
        } else if (c == '>') {
            if (!reading) {
                problems.push_back({i, false, "a lone '>' is taken for a tag and spoils the next <end>"});
                // The nameless entry takes up the next <end>, so the span around it is left
                // unclosed, as the message says.
                open.emplace_back("", i);
            } else if (name == "end") {
                if (open.empty())
                    problems.push_back({tagStart, false, "'<end>' closes nothing"});
                else
                    open.pop_back();
            } else {
                if (std::find(kNames.begin(), kNames.end(), name) == kNames.end())
                    problems.push_back({tagStart, false,
                                        "'<" + name +
                                            ">' is not profile markup and disappears; use <bold>, "
                                            "<italic>, <h>, <red> or <green>, closed by <end>"});
                // Unknown names are stacked too, so that their <end> does not close an outer span.
                // The final loop skips them, as they have been reported already.
                open.emplace_back(name, tagStart);
            }
            name.clear();
            reading = false;
        } else if (reading) {
            name += c;
        }
    }
    if (reading) problems.push_back({tagStart, true, "'<' without '>': the rest of the text is not shown"});
    for (auto& [spanName, at] : open)
        if (!spanName.empty() && std::find(kNames.begin(), kNames.end(), spanName) != kNames.end())
            problems.push_back({at, false, "'<" + spanName + ">' is never closed with <end>"});
    return problems;
}

int CountWords(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t end = TagEnd(text, i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Only blanks end a word. Punctuation and tags neither start nor end one, so "don't" and
        // "<b>un</b>real" count once each, and a dash between blanks adds nothing.
        bool wordChar = std::isalnum(c) || (c >= 0x80 && !IsPunctuation(text, i));
        if (wordChar && !inWord) ++words;
        if (wordChar)
            inWord = true;
        else if (IsSpace(char(c)))
            inWord = false;
        // Steps to the character's last byte, and the loop's own increment then moves to the next
        // character.
        if (c >= 0x80) i = host::Utf8::SequenceEnd(text, i) - 1;
    }
    return words;
}

std::optional<int64_t> ParseCents(std::string_view text, bool* tooPrecise) {
    if (tooPrecise) *tooPrecise = false;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t whole = 0;
    size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        // Tested before each digit is added, so `whole` ends at 1,000,000,000,009 at most and the
        // multiplication by 100 fits in 64 bits.
        if (whole > 100'000'000'000) return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    if (digits == 0) return std::nullopt;
    int64_t cents = whole * 100;
    if (i < text.size() && text[i] == '.') {
        ++i;
        size_t decimals = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++decimals) {
            // "3.05" gives 300 + 0 + 5 = 305. Further decimals are dropped, not rounded: "1.239"
            // gives 123 and sets the flag, while "1.230" does not.
            if (decimals == 0)
                cents += (text[i] - '0') * 10;
            else if (decimals == 1)
                cents += text[i] - '0';
            else if (text[i] != '0' && tooPrecise)
                *tooPrecise = true;
        }
        // A point needs digits on both sides: "5." fails here and ".5" failed above.
        if (decimals == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return negative ? -cents : cents;
}

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
    bool tooPrecise = false;
    // With no decimals the cents are a multiple of 100, so the division below is exact. Even
    // "45.00" is refused.
    if (text.find('.') != std::string_view::npos) return std::nullopt;
    auto cents = ParseCents(text, &tooPrecise);
    if (!cents) return std::nullopt;
    return *cents / 100;
}

std::string CentsToDecimal(int64_t cents) {
    // The sign is kept apart because -50 / 100 is 0 and would lose it; -50 becomes "-0.5".
    std::string sign = cents < 0 ? "-" : "";
    int64_t magnitude = cents < 0 ? -cents : cents;
    std::string out = sign + std::to_string(magnitude / 100);
    int64_t rest = magnitude % 100;
    if (rest != 0) {
        // For 305 the rest is 5, giving ".0" and then "5". For 1250 it is 50, giving ".5" with the
        // final zero left out.
        out += "." + std::to_string(rest / 10);
        if (rest % 10) out += std::to_string(rest % 10);
    }
    return out;
}

std::string FormatMoney(int64_t cents) {
    int64_t magnitude = cents < 0 ? -cents : cents;
    std::string whole = std::to_string(magnitude / 100);
    // Works from the right, so an inserted comma does not shift the places still to come:
    // "1234567" gets one at 4, then at 1.
    for (int at = int(whole.size()) - 3; at > 0; at -= 3) whole.insert(size_t(at), ",");
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return std::string(cents < 0 ? "-$" : "$") + whole + "." + fraction;
}

bool IsValidId(std::string_view id) {
    if (id.empty() || !(id[0] >= 'a' && id[0] <= 'z')) return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::string ClosestMatch(std::string_view word, const std::vector<std::string>& candidates) {
    std::string best;
    // Starting at 3 with a strict comparison admits distances up to 2 and keeps the earlier
    // candidate on a tie. Very short words match easily: "ab" is two edits from "xy".
    size_t bestDistance = 3;
    for (const std::string& candidate : candidates) {
        // Levenshtein distance with two rows.
        std::vector<size_t> prev(candidate.size() + 1), cur(candidate.size() + 1);
        // Row zero: building the first j characters from nothing takes j insertions.
        for (size_t j = 0; j <= candidate.size(); ++j) prev[j] = j;
        for (size_t i = 1; i <= word.size(); ++i) {
            cur[0] = i;
            for (size_t j = 1; j <= candidate.size(); ++j)
                cur[j] =
                    std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (word[i - 1] != candidate[j - 1])});
            // The finished row becomes `prev`, which is why the result is read from there; this
            // also holds for an empty word.
            std::swap(prev, cur);
        }
        if (prev[candidate.size()] < bestDistance) {
            bestDistance = prev[candidate.size()];
            best = candidate;
        }
    }
    return best;
}

std::string FirstWords(std::string_view text, size_t maxChars) {
    std::string line(text.substr(0, text.find('\n')));
    if (line.size() <= maxChars) return line;
    // `maxChars` counts bytes, and the ellipsis is added on top of it.
    size_t cut = host::Utf8::CharacterStart(line, maxChars);  // never inside a character
    while (cut > 0 && line[cut - 1] == ' ') --cut;
    return line.substr(0, cut) + "…";
}

}  // namespace content
