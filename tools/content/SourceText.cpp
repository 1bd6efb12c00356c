#include "SourceText.h"

#include <cctype>
#include <cstdio>

namespace content {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t at) {
    auto byte = [&](size_t k) { return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0u; };
    auto follows = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return byte(k) >= lo && byte(k) <= hi;
    };
    unsigned c = byte(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return follows(1) ? 2 : 0;
    if (c == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (c == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF) return follows(1) && follows(2) ? 3 : 0;
    if (c == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (c == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Characters, not bytes, before `at`: the column an editor shows is this plus one.
int Column(std::string_view line, size_t at) {
    int column = 1;
    for (size_t i = 0; i < at && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

size_t Indent(std::string_view line) {
    size_t n = line.find_first_not_of(' ');
    return n == std::string_view::npos ? line.size() : n;
}

bool Blank(std::string_view line) {
    size_t n = line.find_first_not_of(" \t");
    return n == std::string_view::npos || line[n] == '#';
}

// A line that starts a field ("next: end") or a list entry ("- id: b").
bool LooksLikeNewEntry(std::string_view line) {
    size_t i = Indent(line);
    if (line.substr(i, 2) == "- " || line.substr(i) == "-") return true;
    size_t k = i;
    while (k < line.size() && (std::isalnum(static_cast<unsigned char>(line[k])) || line[k] == '_')) ++k;
    return k > i && k < line.size() && line[k] == ':' && (k + 1 == line.size() || line[k + 1] == ' ');
}

// Where the quote opened at `at` closes on this line: the index after it, or npos.
size_t QuoteEnd(std::string_view line, size_t at) {
    char quote = line[at];
    for (size_t i = at + 1; i < line.size(); ++i) {
        if (quote == '"' && line[i] == '\\') {
            ++i;
        } else if (line[i] == quote) {
            if (quote == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
                ++i;  // '' is an apostrophe inside single quotes
                continue;
            }
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Where a quoted text that opened on an earlier line closes on this one: the index after its
// closing quote, or npos.
size_t ContinuedQuoteEnd(std::string_view line, char quote) {
    std::string opened(1, quote);
    opened += line;
    size_t end = QuoteEnd(opened, 0);
    return end == std::string_view::npos ? end : end - 1;
}

class QuoteScanner {
public:
    explicit QuoteScanner(std::string_view text) : m_lines(SplitLines(text)) {}

    std::optional<TextFault> Run() {
        size_t blockParent = std::string_view::npos;  // indent of the line that opened a | or > block
        for (size_t index = 0; index < m_lines.size(); ++index) {
            std::string_view line = m_lines[index];
            if (blockParent != std::string_view::npos) {
                if (Blank(line) || Indent(line) > blockParent) continue;
                blockParent = std::string_view::npos;
            }
            size_t from = 0;
            if (m_continued) {  // a text in quotes over several lines ends on this one
                from = ContinuedQuoteEnd(line, m_continued);
                m_continued = 0;
            }
            auto fault = ScanLine(index, from, blockParent);
            if (fault) return fault;
            if (m_continued) index = m_closeLine - 1;  // resume on the line where it closes
        }
        return std::nullopt;
    }

private:
    // Scans one line from `from`, which is where a value may start.
    std::optional<TextFault> ScanLine(size_t index, size_t from, size_t& blockParent) {
        std::string_view line = m_lines[index];
        bool valueStart = from == 0;
        int flowDepth = 0;
        size_t flowOpen = 0;  // the outermost '[' or '{' still open
        for (size_t i = from; i < line.size(); ++i) {
            char c = line[i];
            if (c == ' ') continue;
            if (c == '#' && (i == 0 || line[i - 1] == ' ')) return std::nullopt;  // a comment
            if (valueStart && (c == '"' || c == '\'')) {
                size_t end = QuoteEnd(line, i);
                if (end == std::string_view::npos) return Unclosed(index, i);
                i = end - 1;
                valueStart = false;
                continue;
            }
            if (valueStart && (c == '|' || c == '>') && flowDepth == 0) {
                blockParent = Indent(line);
                return std::nullopt;
            }
            if (c == '-' && valueStart && (i + 1 == line.size() || line[i + 1] == ' ')) continue;
            if (c == ':' && (i + 1 == line.size() || line[i + 1] == ' ' || flowDepth > 0)) {
                valueStart = true;
                continue;
            }
            if (c == '[' || c == '{') {
                if (flowDepth++ == 0) flowOpen = i;
                valueStart = true;
                continue;
            }
            if ((c == ']' || c == '}') && flowDepth > 0) {
                --flowDepth;
                continue;
            }
            if (c == ',' && flowDepth > 0) {
                valueStart = true;
                continue;
            }
            valueStart = false;
        }
        if (flowDepth > 0) return UnclosedFlow(index, flowOpen);
        return std::nullopt;
    }

    // A '[' or '{' still open at the end of its line is a fault when the next line starts a new
    // field or entry: the list or group was meant to end on its own line.
    std::optional<TextFault> UnclosedFlow(size_t index, size_t at) {
        std::string_view line = m_lines[index];
        for (size_t k = index + 1; k < m_lines.size(); ++k) {
            if (Blank(m_lines[k])) continue;
            if (Indent(m_lines[k]) > Indent(line) || !LooksLikeNewEntry(m_lines[k])) return std::nullopt;
            break;
        }
        const bool list = line[at] == '[';
        return TextFault{int(index) + 1, Column(line, at),
                         list ? "this list is never closed: end it with ']' on this line"
                              : "this group is never closed: end it with '}' on this line"};
    }

    // A quote opened on line `index` at `at` and did not close there. YAML lets a quoted text
    // run over lines, so it is a fault only if it never closes, or if a line on the way looks
    // like a field or entry no deeper than the one it opened on.
    std::optional<TextFault> Unclosed(size_t index, size_t at) {
        std::string_view line = m_lines[index];
        const char quote = line[at];
        for (size_t k = index + 1; k < m_lines.size(); ++k) {
            std::string_view next = m_lines[k];
            size_t end = ContinuedQuoteEnd(next, quote);
            std::string_view before = end == std::string_view::npos ? next : next.substr(0, end);
            if (!Blank(before) && Indent(before) <= Indent(line) && LooksLikeNewEntry(before)) break;
            if (end != std::string_view::npos) {
                m_continued = quote;
                m_closeLine = k;
                return std::nullopt;
            }
        }
        std::string shown(1, quote);
        return TextFault{int(index) + 1, Column(line, at),
                         "this " + std::string(quote == '"' ? "double" : "single") +
                             " quote is never closed, so YAML reads the lines below as part of the "
                             "text: end the text with " +
                             shown + " on this line" +
                             (quote == '\'' ? " (an apostrophe inside is written '')" : "")};
    }

    std::vector<std::string_view> m_lines;
    char m_continued = 0;  // a multi-line quoted text that closes on m_closeLine
    size_t m_closeLine = 0;
};

}  // namespace

std::vector<TextFault> FindNonUtf8(std::string_view text) {
    std::vector<TextFault> faults;
    std::vector<std::string_view> lines = SplitLines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = lines[index];
        for (size_t i = 0; i < line.size();) {
            size_t length = Utf8Length(line, i);
            if (length > 0) {
                i += length;
                continue;
            }
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[i]));
            faults.push_back({int(index) + 1, Column(line, i),
                              std::string("the byte ") + byte +
                                  " is not UTF-8 text, and the phone would show a box for it: save the "
                                  "file as UTF-8"});
            break;
        }
    }
    return faults;
}

std::optional<TextFault> FindUnclosed(std::string_view text) { return QuoteScanner(text).Run(); }

std::string ExplainYamlError(const std::string& message, std::string_view line, size_t at,
                             std::string_view above) {
    auto starts = [&](const char* yaml) { return message.rfind(yaml, 0) == 0; };
    const bool entry = line.substr(Indent(line), 2) == "- ";
    if (starts("end of map not found") || starts("end of sequence not found"))
        return entry
                   ? "this '- ' entry is not lined up with the entries of its list above it"
                   : "this field is not lined up with the fields above it: the fields of one entry start in "
                     "the same column";
    if (starts("illegal map value")) {
        // At the line's own field colon the line is misplaced; at a later one a text holds ': '.
        const bool ownColon = line.find(':') == at;
        if (ownColon && !Blank(above) && Indent(line) > Indent(above))
            return "this field is indented further than the one above it: line the two up";
        if (!ownColon) return "a ': ' inside a text: put the whole text in quotes";
        return "YAML cannot tell which field this belongs to: check the indentation of this line and the one "
               "above";
    }
    struct Plain {
        const char* yaml;
        const char* author;
    };
    static const Plain kPlain[] = {
        {"end of sequence flow not found", "a list opened with '[' is not closed with ']'"},
        {"end of map flow not found", "a group opened with '{' is not closed with '}'"},
        {"illegal flow end", "a ']' or '}' that closes nothing"},
        {"illegal block entry",
         "a '- ' entry where a value was expected: start the list on the line below its field, indented "
         "further"},
        {"illegal tab when looking for indentation", "a tab: indent with spaces only"},
        {"unknown escape character",
         "a backslash inside double quotes must start a known escape: write \\\\ for a backslash, or use "
         "single quotes"},
        {"illegal EOF in scalar", "a quoted text is not closed before the end of the file"},
        {"illegal map key", "a field name YAML cannot read here: check the line's indentation"},
        {"unknown token", "YAML cannot read what starts here: put the text in quotes"},
    };
    for (const Plain& p : kPlain)
        if (starts(p.yaml)) return p.author;
    return "cannot read this YAML: " + message;
}

}  // namespace content
