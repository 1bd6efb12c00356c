/*
 * Turns story lines into gettext text and back, and carries translators' work from an old
 * catalogue into a new export. Writing puts out the header and then one entry at a time, escaping
 * strings on the way. Reading is a small state machine: it takes one line at a time, gathers
 * fields in a pending entry and closes that entry at a blank line, at the start of another entry
 * or at the end of the text. Merging pairs entries by context, the stable id, and not by source
 * text.
 */
#include "Catalogue.h"

#include <map>
#include <optional>

namespace content {
namespace {

// Unquote undoes these four escapes and accepts no others, so an escape added here needs its
// counterpart there.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A keyword and its string; a text of several lines is written a line a string, as gettext does.
void WriteString(std::string& out, std::string_view prefix, std::string_view keyword, std::string_view text) {
    // Text with no newline, or with its first newline at the very end, fits on the keyword's own
    // line. Empty text takes this path too, since find returns npos before size() - 1 is looked
    // at.
    if (text.find('\n') == std::string_view::npos || text.find('\n') == text.size() - 1) {
        out.append(prefix).append(keyword).append(" \"").append(Escape(text)).append("\"\n");
        return;
    }
    out.append(prefix).append(keyword).append(" \"\"\n");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The newline stays with the line it ends: a\nb is written as an empty string, then "a\n",
        // then "b".
        end = end == std::string_view::npos ? text.size() : end + 1;
        out.append(prefix).append("\"").append(Escape(text.substr(start, end - start))).append("\"\n");
        start = end;
    }
}

void WriteComment(std::string& out, std::string_view mark, const std::string& text) {
    if (text.empty()) return;
    size_t start = 0;
    // The <= lets a trailing newline give one last bare mark: for a\n the second pass starts at 2,
    // equal to the size, and finds an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        out.append(mark);
        if (!line.empty()) out.append(" ").append(line);
        out.append("\n");
        start = end + 1;
    }
}

void WriteEntry(std::string& out, const PoEntry& e) {
    out += "\n";
    WriteComment(out, "#", e.translatorComment);
    WriteComment(out, "#.", e.note);
    WriteComment(out, "#:", e.reference);
    if (e.fuzzy) out += "#, fuzzy\n";
    const std::string prefix = e.obsolete ? "#~ " : "";
    // The old source is written beside a fuzzy translation and otherwise left out. An obsolete
    // entry puts #~ in front of #|, which Line strips before it tests for #|.
    if (e.fuzzy && !e.previousSource.empty()) WriteString(out, prefix + "#| ", "msgid", e.previousSource);
    WriteString(out, prefix, "msgctxt", e.context);
    WriteString(out, prefix, "msgid", e.source);
    WriteString(out, prefix, "msgstr", e.translation);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// The text of one quoted string, `"…"`; none when it is not one.
std::optional<std::string> Unquote(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash needs a character between it and the closing quote. In "a\" the last quote
        // is taken as the closing one, so nothing is left to escape.
        if (++i + 1 >= text.size()) return std::nullopt;
        switch (text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Collects one entry in m_entry, while m_stage tells how far its keywords have got and m_target
// points at the string that continuation lines extend. m_target points into the reader itself, so
// the object must stay in place while it reads.
class PoReader {
public:
    PoReader(const std::string& path, Diagnostics& d) : m_path(path), m_d(d) {}

    Catalogue Read(std::string_view text) {
        size_t start = 0;
        int number = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            Line(line, ++number);
            start = end + 1;
        }
        Flush();
        return std::move(m_out);
    }

private:
    void Line(std::string_view line, int number) {
        if (TrimLeft(line).empty()) return Flush();
        bool obsolete = false;
        if (StartsWith(line, "#~")) {
            obsolete = true;
            line = TrimLeft(line.substr(2));
        }
        if (StartsWith(line, "#|")) return Previous(TrimLeft(line.substr(2)), number);
        if (StartsWith(line, "#")) {
            // Comments come before their entry, so one that follows a string opens the next entry
            // even without a blank line. While m_target is null, further comments gather in the
            // same entry.
            if (m_target) Flush();
            Begin(number);
            if (StartsWith(line, "#.")) return Append(m_entry.note, TrimLeft(line.substr(2)));
            if (StartsWith(line, "#:")) return Append(m_entry.reference, TrimLeft(line.substr(2)));
            if (StartsWith(line, "#,")) {
                if (line.find("fuzzy") != std::string_view::npos) m_entry.fuzzy = true;
                return;
            }
            return Append(m_entry.translatorComment, TrimLeft(line.substr(1)));
        }
        if (obsolete) m_entry.obsolete = true;
        if (line.front() == '"') {
            std::optional<std::string> part = Unquote(line);
            if (!m_target || !part) return Fault(number, "cannot read this line of the catalogue");
            *m_target += *part;
            return;
        }
        size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::optional<std::string> value =
            space == std::string_view::npos ? std::nullopt : Unquote(line.substr(space));
        if (!value) return Fault(number, "cannot read this line of the catalogue");
        // A msgid after its msgctxt belongs to the entry already open; one without a context
        // starts an entry of its own, as the header does.
        if (keyword == "msgctxt" || (keyword == "msgid" && m_stage != Stage::Context)) {
            if (m_stage != Stage::None) Flush();
            Begin(number);
            if (obsolete) m_entry.obsolete = true;
        }
        if (keyword == "msgctxt") {
            m_stage = Stage::Context;
            m_target = &m_entry.context;
        } else if (keyword == "msgid") {
            m_stage = Stage::Source;
            m_target = &m_entry.source;
        } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
            // msgid_plural leaves the stage at Source, so a msgstr[0] after it still passes and
            // becomes the translation, while msgstr[1] goes to m_ignored.
            if (m_stage != Stage::Source) return Fault(number, "a msgstr without its msgid");
            m_stage = Stage::Translation;
            m_target = &m_entry.translation;
        } else if (StartsWith(keyword, "msgid_plural") || StartsWith(keyword, "msgstr[")) {
            // Pointing at a spare string lets the continuation lines of a plural form be read and
            // dropped instead of being reported.
            m_target = &m_ignored;  // story lines have no plural forms
            m_ignored.clear();
            return;
        } else {
            return Fault(number, "unknown keyword '" + std::string(keyword) + "'");
        }
        *m_target = *value;
    }

    void Previous(std::string_view line, int number) {
        if (m_target) Flush();
        Begin(number);
        if (StartsWith(line, "msgid")) {
            if (std::optional<std::string> v = Unquote(line.substr(5))) m_entry.previousSource = *v;
            m_previous = true;
        } else if (m_previous && !line.empty() && line.front() == '"') {
            if (std::optional<std::string> v = Unquote(line)) m_entry.previousSource += *v;
        }
    }

    static void Append(std::string& to, std::string_view line) {
        if (!to.empty()) to += '\n';
        to.append(line);
    }

    void Begin(int number) {
        // Line numbers start at 1, so 0 means no line of this entry has been seen yet. A missing
        // msgstr is then reported at the entry's first line, comments included.
        if (m_entry.line == 0) m_entry.line = number;
    }

    // Flush drops a broken entry without a second error, and reading goes on with the next one.
    void Fault(int number, const std::string& message) {
        m_d.Error({m_path, number, 1}, message);
        m_broken = true;
    }

    // An entry counts once it has reached its msgstr. With both context and source empty it is the
    // header; comments followed by no keyword are dropped in silence.
    void Flush() {
        if (m_stage == Stage::Translation && !m_broken) {
            if (m_entry.context.empty() && m_entry.source.empty())
                Header(m_entry.translation);
            else
                m_out.entries.push_back(std::move(m_entry));
        } else if (m_stage != Stage::None && !m_broken) {
            m_d.Error({m_path, m_entry.line, 1}, "this entry has no msgstr");
        }
        m_entry = PoEntry();
        m_stage = Stage::None;
        m_target = nullptr;
        m_previous = false;
        m_broken = false;
    }

    void Header(const std::string& text) {
        size_t at = text.find("Language:");
        if (at == std::string::npos) return;
        size_t end = text.find('\n', at);
        // 9 is the length of Language: with its colon. When no newline follows, the count is far
        // too large and substr cuts it at the end of the text.
        m_out.language = std::string(TrimLeft(std::string_view(text).substr(at + 9, end - at - 9)));
    }

    enum class Stage { None, Context, Source, Translation };
    std::string m_path;
    Diagnostics& m_d;
    Catalogue m_out;
    PoEntry m_entry;
    Stage m_stage = Stage::None;
    std::string* m_target = nullptr;
    std::string m_ignored;
    bool m_previous = false, m_broken = false;
};

}  // namespace

std::string PluralForms(std::string_view language) {
    // fr-CA and fr_CA both give fr. Brazilian Portuguese is matched by its full code, so plain pt
    // gets the default at the end.
    std::string_view primary = language.substr(0, language.find_first_of("-_"));
    if (primary == "fr" || language == "pt-BR" || language == "pt_BR") return "nplurals=2; plural=(n > 1);";
    if (primary == "ja" || primary == "zh" || primary == "ko" || primary == "vi" || primary == "th")
        return "nplurals=1; plural=0;";
    if (primary == "ar")
        return "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? "
               "4 "
               ": 5);";
    return "nplurals=2; plural=(n != 1);";
}

std::string WritePo(const Catalogue& catalogue) {
    std::string out = "# Keelstone's story lines (" + catalogue.language + ").\n";
    // An entry with an empty msgid and no msgctxt is the header, which is how Flush recognises it
    // when the file is read back.
    out += "msgid \"\"\nmsgstr \"\"\n";
    out += "\"Project-Id-Version: Keelstone stories\\n\"\n";
    out += "\"Language: " + Escape(catalogue.language) + "\\n\"\n";
    out += "\"MIME-Version: 1.0\\n\"\n";
    out += "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    out += "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    out += "\"Plural-Forms: " + PluralForms(catalogue.language) + "\\n\"\n";
    for (const PoEntry& e : catalogue.entries) WriteEntry(out, e);
    return out;
}

Catalogue ReadPo(std::string_view text, const std::string& path, Diagnostics& diagnostics) {
    return PoReader(path, diagnostics).Read(text);
}

Catalogue Merge(Catalogue fresh, const Catalogue& old) {
    std::map<std::string, size_t> byContext;
    // emplace keeps the first of several old entries with one context. The later ones stay unkept
    // and, if translated, are added as obsolete below.
    for (size_t i = 0; i < old.entries.size(); ++i) byContext.emplace(old.entries[i].context, i);
    std::vector<bool> kept(old.entries.size(), false);
    for (PoEntry& e : fresh.entries) {
        auto it = byContext.find(e.context);
        if (it == byContext.end()) continue;
        const PoEntry& o = old.entries[it->second];
        kept[it->second] = true;
        e.translation = o.translation;
        e.translatorComment = o.translatorComment;
        if (o.source == e.source && !o.obsolete) {
            e.fuzzy = o.fuzzy;
            e.previousSource = o.previousSource;
        } else if (!o.translation.empty() && o.source != e.source) {
            // With a translation made from A, a change to B stores A; a further change to C still
            // stores A, because the entry was already fuzzy.
            e.fuzzy = true;
            // Keep the source the translation was really made from across several changes.
            e.previousSource = o.fuzzy && !o.previousSource.empty() ? o.previousSource : o.source;
        } else {
            // Reached when nothing was translated under a source that has changed, or when an
            // obsolete line returns with its source unchanged and becomes current again with its
            // old fuzzy state.
            e.fuzzy = o.fuzzy;
        }
    }
    for (size_t i = 0; i < old.entries.size(); ++i) {
        if (kept[i] || old.entries[i].translation.empty()) continue;
        PoEntry gone = old.entries[i];
        gone.obsolete = true;
        gone.reference.clear();
        fresh.entries.push_back(std::move(gone));
    }
    if (fresh.language.empty()) fresh.language = old.language;
    return fresh;
}

}  // namespace content
