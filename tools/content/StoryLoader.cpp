/*
 * Turns a folder of YAML sources and pictures into a Story, gathering faults with their places in
 * one Diagnostics so that a single run can report many of them. ReadSourceFolder does the disk
 * work and hands over a SourceSet; LoadStory, and Compile above it, work from that set alone.
 * Loader parses one file and offers checked field readers, which LoadMembers and ProfileLoader
 * combine into members, clusters, situations and nodes. A reader that fails writes its own message
 * and returns false or nothing, so its caller just decides whether to keep the item.
 */
#include "StoryLoader.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Prose.h"
#include "SourceText.h"
#include "StoryChecker.h"

namespace content {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, since line-end translation could damage PNG
// data. A file that cannot be opened gives an empty string, with no message from here.
static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the path shown in messages, apart from the fs::path used for reading. "story" and
// "members.yaml" give "story/members.yaml"; "story/" gives the same without a doubled slash, and
// "." or an empty dir gives rel alone.
static std::string Shown(const std::string& dir, const std::string& rel) {
    if (dir.empty() || dir == ".") return rel;
    return dir.back() == '/' ? dir + rel : dir + "/" + rel;
}

// Only the story folder itself must exist. A missing members.yaml is passed on through hasMembers
// for later code to judge, and a missing profiles or pictures folder simply adds nothing to the
// set.
SourceSet ReadSourceFolder(const std::string& dir, const std::string& picturesDir, Diagnostics& diagnostics) {
    SourceSet set;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // Line and column are 0 because the fault concerns a folder and has no place in a text.
        diagnostics.Error({dir, 0, 0}, "not a story folder (no such directory)");
        return set;
    }
    fs::path root(dir);
    // Set even when the file is absent, so that LoadStory can still name the place where it was
    // expected.
    set.membersPath = Shown(dir, "members.yaml");
    if (fs::exists(root / "members.yaml")) {
        set.members = {Shown(dir, "members.yaml"), ReadFile(root / "members.yaml")};
        set.hasMembers = true;
    }
    std::vector<std::string> names;
    if (fs::is_directory(root / "profiles"))
        for (const auto& entry : fs::directory_iterator(root / "profiles"))
            if (entry.is_regular_file() && entry.path().extension() == ".yaml")
                names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no specified order. Sorting fixes the order of the
    // profiles, and so of their messages, from run to run. The comparison is by character:
    // "10.yaml" comes before "2.yaml".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        set.profiles.push_back({Shown(dir, "profiles/" + name), ReadFile(root / "profiles" / name)});
    set.picturesDir = picturesDir;
    // SVG names are kept apart until the scan is over, because a PNG may be met before the SVG of
    // the same name.
    std::set<std::string> svgs;
    if (fs::is_directory(picturesDir))
        for (const auto& entry : fs::directory_iterator(picturesDir)) {
            auto ext = entry.path().extension();
            // Extensions are compared exactly, so "cat.PNG" is passed over like any other kind of
            // file.
            if (!entry.is_regular_file() || (ext != ".svg" && ext != ".png")) continue;
            std::string name = entry.path().stem().string();
            // The name has no extension: "cat.svg" and "cat.png" become the single entry "cat",
            // which is how a story can name a picture without its format.
            set.pictures.insert(name);
            if (ext == ".svg") {
                svgs.insert(name);
                continue;
            }
            std::string bytes = ReadFile(entry.path());
            auto size = PngSize(std::vector<uint8_t>(bytes.begin(), bytes.end()));
            // A PNG whose header PngSize cannot read stays in the list with a size of 0 by 0, so
            // later code still knows that the picture is there.
            set.pngs.push_back(
                {Shown(picturesDir, name + ".png"), name, size ? size->first : 0, size ? size->second : 0});
        }
    std::sort(set.pngs.begin(), set.pngs.end(), [](auto& a, auto& b) { return a.name < b.name; });
    // This has to wait for the whole scan, when svgs is complete.
    for (PngPicture& png : set.pngs) png.alsoSvg = svgs.count(png.name) > 0;
    return set;
}

// Reads width and height from the start of a PNG without decoding the image. The format fixes the
// layout: 8 signature bytes, 4 of chunk length, the chunk name IHDR at 12 to 15, width at 16 to 19
// and height at 20 to 23. That is why 24 bytes are enough, and the fewest accepted.
std::optional<std::pair<int, int>> PngSize(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first; the other two tests read bytes that a shorter file does not
    // have.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR")
        return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 02 80 is 2 * 256 + 128 = 640. Each
    // byte is widened to 32 unsigned bits before the shift, since a byte of 0x80 or more moved up
    // by 24 would not fit a signed int.
    auto word = [&](size_t at) {
        return int(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                   uint32_t(bytes[at + 3]));
    };
    return std::pair{word(16), word(20)};
}

namespace {

// The fields of one YAML mapping, checked against the names it may have.
struct Fields {
    // Holds the accepted fields only. A field written with nothing after its colon is here too,
    // with a null node.
    std::map<std::string, YAML::Node> values;
    // Where each name was written, for faults about the field itself and for values that are empty
    // and have no place of their own.
    std::map<std::string, SourceLoc> keys;
    // The place of the whole mapping, used when a field is missing and there is nothing nearer to
    // point at.
    SourceLoc loc;
    // Asks `values` alone, so erasing a field there is enough to make it absent, as
    // MapWithTargetedHints does. True says nothing about the value, which may be null.
    bool Has(const std::string& key) const { return values.count(key) > 0; }
};

// Keeps the raw lines beside the parsed nodes: yaml-cpp gives one mark per node, while a message
// about a line inside a block, or a character inside quotes, needs the source text. It refers to
// the caller's Diagnostics, which must outlive it.
class Loader {
public:
    Loader(const SourceFile& file, Diagnostics& d) : m_file(file.path), m_d(d) {
        // Split at line feeds and indexed from 0, so that a mark's line is directly an index into
        // m_lines.
        std::istringstream in(file.text);
        for (std::string line; std::getline(in, line);) m_lines.push_back(line);
    }

    // The file's YAML; none after a fault that leaves nothing sensible to check. `empty` is
    // said when the file holds nothing.
    std::optional<YAML::Node> Parse(const std::string& text, const std::string& empty) {
        // Bad bytes are reported but do not stop the parse, so one stray byte does not hide the
        // faults in the rest of the file.
        for (const TextFault& f : FindNonUtf8(text)) m_d.Error({m_file, f.line, f.column}, f.message);
        // YAML would read the rest of the file as that one text and complain about it elsewhere.
        if (auto quote = FindUnclosed(text)) {
            m_d.Error({m_file, quote->line, quote->column}, quote->message);
            return std::nullopt;
        }
        try {
            // `text` must be the same text the constructor was given, because the marks made here
            // are later used as indexes into m_lines.
            YAML::Node root = YAML::Load(text);
            // A file holding nothing but comments also parses to null and gets the `empty`
            // message.
            if (root.IsNull()) {
                m_d.Error({m_file, 1, 1}, empty);
                return std::nullopt;
            }
            return root;
        } catch (const YAML::ParserException& e) {
            // The line before is passed along too, since the cause of a YAML error can lie above
            // the place where the parser stops. A null mark has column -1, which is raised to 0
            // before it becomes an unsigned size.
            m_d.Error(Loc(e.mark),
                      ExplainYamlError(e.msg, SourceLine(e.mark.line), size_t(std::max(e.mark.column, 0)),
                                       SourceLine(e.mark.line - 1)));
        }
        return std::nullopt;
    }

    SourceLoc Loc(const YAML::Mark& mark) const {
        // A null mark, on a node with no place in the source, has a line of -1; the start of the
        // file stands in for it.
        if (mark.line < 0) return {m_file, 1, 1};
        return {m_file, mark.line + 1, mark.column + 1};
    }
    SourceLoc Loc(const YAML::Node& node) const { return Loc(node.Mark()); }

    // Reports unknown and repeated names, leaves them out and returns the rest, so one misspelt
    // field does not cost the whole mapping. Nothing is returned only when the node is no mapping
    // at all. `where` is the place to blame when the node is null or undefined and has no useful
    // mark.
    std::optional<Fields> Map(const YAML::Node& node, const std::string& what,
                              const std::vector<std::string>& allowed, const SourceLoc& where) {
        if (!node.IsMap()) {
            m_d.Error(node.IsDefined() && !node.IsNull() ? Loc(node) : where,
                      what + " must be a mapping of fields");
            return std::nullopt;
        }
        Fields fields;
        fields.loc = Loc(node);
        for (auto it = node.begin(); it != node.end(); ++it) {
            SourceLoc keyLoc = Loc(it->first);
            // A key that is itself a list or a mapping becomes an empty name, which no allowed
            // list contains, so it is reported as unknown.
            std::string key = it->first.IsScalar() ? it->first.Scalar() : "";
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                std::string hint = ClosestMatch(key, allowed);
                m_d.Error(keyLoc, "unknown field '" + key + "' in " + what +
                                      (hint.empty() ? "" : "; did you mean '" + hint + "'?"));
            } else if (fields.Has(key)) {
                // The first value wins; the repeated one is dropped after the message.
                m_d.Error(keyLoc, "field '" + key + "' is given twice (first on line " +
                                      std::to_string(fields.keys[key].line) + ")");
            } else {
                fields.values[key] = it->second;
                fields.keys[key] = keyLoc;
            }
        }
        return fields;
    }

    // Where a field's value is, or its key when the value is empty.
    SourceLoc ValueLoc(const Fields& f, const std::string& key) const {
        // `at` throws for a field that is not there, so call this only after Has or Require has
        // said yes.
        const YAML::Node& v = f.values.at(key);
        return v.IsNull() ? f.keys.at(key) : Loc(v);
    }

    // Being written is enough to pass: 'clusters:' with nothing after it is accepted here, and the
    // code that reads the value must still deal with null.
    bool Require(const Fields& f, const std::string& key, const std::string& what) {
        if (f.Has(key)) return true;
        m_d.Error(f.loc, what + " needs '" + key + "'");
        return false;
    }

    // A scalar text. Absent optional fields leave `out` empty at the mapping's place.
    bool Text(const Fields& f, const std::string& key, Field& out, bool required, const std::string& what,
              bool typeset = true) {
        // Set before anything can fail, so the caller has a usable place even for a field that
        // could not be read.
        out.loc = f.loc;
        if (!f.Has(key)) return !required || Require(f, key, what);
        const YAML::Node& v = f.values.at(key);
        out.loc = ValueLoc(f, key);
        // An optional field left empty counts as absent: the text stays empty and the result is
        // true.
        if (v.IsNull()) {
            if (required) m_d.Error(out.loc, "'" + key + "' is empty");
            return !required;
        }
        if (!v.IsScalar()) {
            m_d.Error(out.loc, "'" + key + "' must be text");
            return false;
        }
        // A YAML block text normally ends in a line feed that is no part of the wording: "Hello\n"
        // becomes "Hello".
        std::string text = v.Scalar();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // Prose goes through Typeset. Ids, numbers, conditions and keywords are read with typeset
        // false, because they are parsed or compared as written.
        out.text = typeset ? Typeset(text) : text;
        // Catches what the null test lets through: a quoted "" or a text made up of line feeds
        // only.
        if (required && out.text.empty()) {
            m_d.Error(out.loc, "'" + key + "' is empty");
            return false;
        }
        return true;
    }

    // When an id is badly formed the result is false but `out` keeps the text. LoadClusters and
    // LoadSituation rely on that to keep the item under the name its author gave it.
    bool Id(const Fields& f, const std::string& key, Field& out, bool required, const std::string& what) {
        if (!Text(f, key, out, required, what, false)) return false;
        if (!out.text.empty() && !IsValidId(out.text)) {
            m_d.Error(out.loc, "'" + out.text +
                                   "' is not a valid id: use lower-case letters, digits and "
                                   "underscores, starting with a letter");
            return false;
        }
        return true;
    }

    // `true` or `false`; anything else is reported and counts as false.
    bool Flag(const Fields& f, const std::string& key) {
        // The field must be present; callers ask Has first.
        const YAML::Node& v = f.values.at(key);
        // Only these two exact spellings pass. Other words that some YAML readers take as
        // booleans, such as yes or True, are refused.
        if (v.IsScalar() && (v.Scalar() == "true" || v.Scalar() == "false")) return v.Scalar() == "true";
        m_d.Error(ValueLoc(f, key), "'" + key + "' must be true or false");
        return false;
    }

    // A list of ids; a single id is taken as a list of one.
    bool IdList(const Fields& f, const std::string& key, std::vector<Field>& out, SourceLoc& loc,
                const std::string& what) {
        loc = f.loc;
        if (!Require(f, key, what)) return false;
        const YAML::Node& v = f.values.at(key);
        loc = ValueLoc(f, key);
        std::vector<YAML::Node> items;
        if (v.IsScalar())
            items.push_back(v);
        else if (v.IsSequence())
            for (const auto& item : v) items.push_back(item);
        else if (!v.IsNull()) {
            m_d.Error(loc, "'" + key + "' must be a list of ids");
            return false;
        }
        // Bad entries are skipped and good ones kept: [anna, 7up, ben] leaves anna and ben in
        // `out` and returns false, since an id cannot start with a digit. An empty value or an
        // empty list gives no ids and returns true.
        bool ok = true;
        for (const YAML::Node& item : items) {
            if (!item.IsScalar()) {
                m_d.Error(Loc(item), "'" + key + "' must be a list of ids");
                ok = false;
                continue;
            }
            Field id{item.Scalar(), Loc(item)};
            if (!IsValidId(id.text)) {
                m_d.Error(id.loc, "'" + id.text +
                                      "' is not a valid id: use lower-case letters, digits and "
                                      "underscores, starting with a letter");
                ok = false;
                continue;
            }
            out.push_back(id);
        }
        return ok;
    }

    // Checks the form of the number but not its range. The 64-bit result lets a caller compare a
    // large number with its limits before narrowing it to int.
    std::optional<int64_t> Whole(const Fields& f, const std::string& key, const std::string& what,
                                 const std::string& expected) {
        Field raw;
        if (!Text(f, key, raw, true, what, false)) return std::nullopt;
        auto value = ParseWholeNumber(raw.text);
        // `expected` completes the sentence, so the message can state the caller's range although
        // the range is not tested here.
        if (!value) m_d.Error(raw.loc, "'" + key + "' must be " + expected + ", not '" + raw.text + "'");
        return value;
    }

    // The lines of a message field: one text split at line feeds, or a list with one message each.
    std::vector<Field> Lines(const Fields& f, const std::string& key, SourceLoc& loc) {
        std::vector<Field> lines;
        loc = f.loc;
        if (!f.Has(key)) return lines;
        const YAML::Node& v = f.values.at(key);
        loc = ValueLoc(f, key);
        if (v.IsSequence()) {
            for (const auto& item : v) {
                if (!item.IsScalar()) {
                    m_d.Error(Loc(item), "each entry of '" + key + "' must be one message");
                    continue;
                }
                std::string text = item.Scalar();
                while (!text.empty() && text.back() == '\n') text.pop_back();
                // The entry is reported yet still added, so the node does not also get a message
                // that 'say' has no lines.
                if (text.find('\n') != std::string::npos)
                    m_d.Error(Loc(item),
                              "an entry of '" + key + "' is one message and cannot hold several lines");
                lines.push_back({Typeset(text), Loc(item)});
            }
            return lines;
        }
        if (!v.IsScalar()) {
            if (!v.IsNull()) m_d.Error(loc, "'" + key + "' must be text or a list of messages");
            return lines;
        }
        std::string text = v.Scalar();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // Nothing but line feeds counts as no message at all, so the caller sees an empty list and
        // not one blank line.
        if (text.empty()) return lines;
        // In a literal block each line of the value is a line of the source and can have its own
        // place. In quoted or folded texts line breaks may have been joined, so there all the
        // messages share the place of the value.
        bool literal = IsLiteralBlock(v.Mark());
        size_t start = 0;
        // With "Hi\nBye" the first round finds the feed at 2 and takes "Hi"; start becomes 3, no
        // further feed is found, and "Bye" is taken before the loop breaks. A blank line between
        // two others comes through as an empty message.
        for (int k = 0;; ++k) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            SourceLoc lineLoc = loc;
            if (literal) lineLoc = LiteralLineLoc(v.Mark(), k);
            lines.push_back({Typeset(line), lineLoc});
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    // A condition kept exactly as written. Its place is its first character: inside the quotes of a
    // quoted text, so that an offset into the text is a column.
    bool ConditionText(const Fields& f, const std::string& key, ConditionField& out,
                       const std::string& what) {
        // Read without Typeset, which could change the characters and lengths that later offsets
        // are counted on.
        Field raw;
        if (!Text(f, key, raw, true, what, false)) return false;
        out.text = raw.text;
        out.loc = raw.loc;
        const YAML::Node& v = f.values.at(key);
        int line = v.Mark().line, column = v.Mark().column;
        // The mark is checked against the stored lines first: a null mark has line -1, and a
        // column past the end of the line would read outside it.
        if (line >= 0 && size_t(line) < m_lines.size() && size_t(column) < m_lines[size_t(line)].size()) {
            char first = m_lines[size_t(line)][size_t(column)];
            // In `if: "favours > 1"` the mark is on the quote, shown as column 5; stepping to 6
            // puts the place on the f, which is offset 0 of the text.
            if (first == '"' || first == '\'') ++out.loc.column;
        }
        return true;
    }

    // Gives an empty string outside the file, so Parse can ask for the line above the first one
    // without a test of its own.
    std::string SourceLine(int index) const {
        return index >= 0 && size_t(index) < m_lines.size() ? m_lines[size_t(index)] : std::string();
    }

    const std::string& File() const { return m_file; }
    Diagnostics& D() { return m_d; }

private:
    // The mark of a block text sits on its "|". A folded block starts with ">" and is answered
    // with false, because its lines may be joined.
    bool IsLiteralBlock(const YAML::Mark& mark) const {
        if (mark.line < 0 || size_t(mark.line) >= m_lines.size()) return false;
        const std::string& raw = m_lines[size_t(mark.line)];
        return size_t(mark.column) < raw.size() && raw[size_t(mark.column)] == '|';
    }

    // Line k of a literal block starts k lines below the line after its "|".
    SourceLoc LiteralLineLoc(const YAML::Mark& mark, int k) const {
        int index = mark.line + 1 + k;
        int column = 1;
        if (size_t(index) < m_lines.size()) {
            // The column skips the indentation. A line that is blank or has only spaces has no
            // first character, so it is given column 1.
            size_t first = m_lines[size_t(index)].find_first_not_of(' ');
            column = first == std::string::npos ? 1 : int(first) + 1;
        }
        return {m_file, index + 1, column};
    }

    std::string m_file;
    Diagnostics& m_d;
    std::vector<std::string> m_lines;
};

// Fills the story's member list, leaving out entries without a usable id or name. The story's file
// path is set before parsing, so later messages can name the file even if its text is faulty.
void LoadMembers(const SourceFile& file, Story& story, Diagnostics& d) {
    Loader in(file, d);
    story.membersFile = file.path;
    auto root = in.Parse(file.text,
                         "the circle catalogue is empty: list everyone who can join a circle under "
                         "'members:'");
    if (!root) return;
    auto top = in.Map(*root, "the members file", {"members"}, {file.path, 1, 1});
    // Require also protects the lookup below: the [] of a map would add an empty entry for a name
    // that is not there.
    if (!top || !in.Require(*top, "members", "the members file")) return;
    const YAML::Node& list = top->values["members"];
    if (!list.IsSequence()) {
        d.Error(in.ValueLoc(*top, "members"), "'members' must be a list of members");
        return;
    }
    for (const auto& item : list) {
        auto f = in.Map(item, "a member", {"id", "name", "note"}, in.Loc(item));
        if (!f) continue;
        Member m;
        bool ok = in.Id(*f, "id", m.id, true, "a member");
        // The read stands before `&& ok` so that it runs even after an earlier failure; the other
        // way round, a bad id would hide a bad name. The same order is used in the loaders below.
        ok = in.Text(*f, "name", m.name, true, "a member") && ok;
        // The result is dropped on purpose: a faulty note is reported but does not cost the
        // member.
        in.Text(*f, "note", m.note, false, "a member");
        if (ok) story.members.push_back(std::move(m));
    }
    if (list.size() == 0)
        d.Error(in.ValueLoc(*top, "members"), "'members' lists nobody: add everyone who can join a circle");
    // True once at least one member has survived. A list in which no entry could be used counts as
    // unreadable, just like a file that failed earlier.
    story.membersReadable = !story.members.empty();
}

// 2025-10-14 → its day number; none unless it is a real date written year-month-day.
std::optional<int> DayNumber(const std::string& iso) {
    // The fixed shape comes first: ten characters with dashes at 4 and 7 make the positions below
    // valid, and digits everywhere else keep stoi from throwing.
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (iso[i] < '0' || iso[i] > '9') return std::nullopt;
    int y = std::stoi(iso.substr(0, 4)), m = std::stoi(iso.substr(5, 2)), d = std::stoi(iso.substr(8, 2));
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it is used as an index into kLength. February gains a day in leap
    // years: 2024-02-29 passes with a limit of 28 + 1, while 2025-02-29 is refused.
    if (m < 1 || m > 12 || d < 1 || d > kLength[m - 1] + (m == 2 && leap)) return std::nullopt;
    // Days from the civil calendar, counted from a March so that leap days fall at a year's end.
    y -= m <= 2;
    // January and February now belong to the year before. The calendar repeats after 400 years, so
    // the year is split into such a cycle and a year within it: for 2025-10-14 that is era 5 and
    // yoe 25.
    int era = y / 400, yoe = y - era * 400;
    // Days since 1 March. The formula yields the days before a month counted from March as 0:
    // October is 7, (153 * 7 + 2) / 5 = 214, and 13 more for the 14th give 227.
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Days since the start of the cycle, with a leap day for each fourth year except the
    // hundredths: 9125 + 6 - 0 + 227 = 9358.
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle has 146097 days, and the last number moves day 0 to 1970-01-01: 730485 + 9358 -
    // 719468 = 20375. Callers can compare and subtract day numbers freely, across months and
    // years.
    return era * 146097 + doe - 719468;
}

// Builds one Profile from one file. It is made afresh for each file, because its Loader keeps that
// file's path and lines.
class ProfileLoader {
public:
    ProfileLoader(const SourceFile& file, Diagnostics& d) : m_in(file, d), m_d(d) {}

    // `file` must be the one given to the constructor, whose lines the places are worked out from.
    // Nothing is returned only if the text does not parse or its top is no mapping; any smaller
    // fault is reported and leaves a partial profile.
    std::optional<Profile> Load(const SourceFile& file) {
        auto root =
            m_in.Parse(file.text, "the profile file is empty: see docs/writing-stories.md for its fields");
        if (!root) return std::nullopt;
        static const std::vector<std::string> kFields = {
            "number",    "name",       "color",      "age",    "education",  "family",
            "residence", "occupation", "struggles",  "goal",   "challenges", "bank",
            "circle",    "clusters",   "situations", "typing", "epilogue"};
        auto f = m_in.Map(*root, "a profile", kFields, {file.path, 1, 1});
        if (!f) return std::nullopt;
        Profile p;
        p.file = file.path;
        // The id comes from the file name and not from a field: "profiles/anna.yaml" gives "anna".
        // A badly formed one is reported and kept.
        p.id = std::filesystem::path(file.path).stem().string();
        p.loc = {file.path, 1, 1};
        if (!IsValidId(p.id))
            m_d.Error(p.loc, "the file name '" + p.id +
                                 "' is the profile's id: use lower-case letters, digits and "
                                 "underscores, starting with a letter");

        if (auto number = m_in.Whole(*f, "number", "a profile", "a whole number from 1 to 999")) {
            // The place is recorded before the range test, so it is known even for a number that
            // is refused and not stored.
            p.numberLoc = m_in.ValueLoc(*f, "number");
            if (*number < 1 || *number > 999)
                m_d.Error(p.numberLoc, "'number' must be a whole number from 1 to 999");
            else
                p.number = int(*number);
        }
        m_in.Text(*f, "name", p.name, true, "a profile");
        m_in.Text(*f, "color", p.color, true, "a profile", false);
        // The first entry is spelled out as a std::pair so that the type of the list can be
        // deduced; the bare braces after it then convert to the same type. A further optional text
        // needs an entry here and its name in kFields.
        for (auto [key, field] : {std::pair{"age", &p.age},
                                  {"education", &p.education},
                                  {"family", &p.family},
                                  {"residence", &p.residence},
                                  {"occupation", &p.occupation},
                                  {"struggles", &p.struggles},
                                  {"goal", &p.goal},
                                  {"challenges", &p.challenges}})
            m_in.Text(*f, key, *field, false, "a profile");
        if (auto bank = m_in.Whole(*f, "bank", "a profile", "the starting balance in whole dollars")) {
            p.initialBank = *bank;
            p.bankLoc = m_in.ValueLoc(*f, "bank");
        }
        m_in.IdList(*f, "circle", p.circle, p.circleLoc, "a profile");
        // These four return nothing, so faults within them cost the faulty part and not the
        // profile.
        LoadClusters(*f, p);
        LoadSituations(*f, p);
        LoadTyping(*f, p);
        LoadEpilogue(*f, p);
        return p;
    }

private:
    // epilogue: {good: [...], bad: [...]}, each line a text or {if: CONDITION, say: TEXT}.
    void LoadEpilogue(const Fields& f, Profile& p) {
        // Falls back to the top of the file, so there is a place to point at even without an
        // epilogue.
        p.epilogueLoc = p.loc;
        if (!f.Has("epilogue")) return;
        // Set before the contents are checked: it tells that an epilogue was written, not that any
        // of its lines could be used.
        p.hasEpilogue = true;
        p.epilogueLoc = m_in.ValueLoc(f, "epilogue");
        auto e = m_in.Map(f.values.at("epilogue"), "the epilogue", {"good", "bad"}, p.epilogueLoc);
        if (!e) return;
        // The good lines are stored first and then the bad ones, whichever list the file gives
        // first. Within an ending the written order is kept.
        for (const char* ending : {"good", "bad"}) {
            if (!e->Has(ending)) continue;
            const YAML::Node& list = e->values.at(ending);
            if (!list.IsSequence()) {
                m_d.Error(m_in.ValueLoc(*e, ending), std::string("'") + ending + "' must be a list of lines");
                continue;
            }
            for (const auto& item : list) {
                EpilogueLine line;
                line.good = std::string(ending) == "good";
                // A plain text is a line with no condition. An empty entry is null and no scalar,
                // so it goes on to Map, which reports it.
                if (item.IsScalar()) {
                    line.text = {Typeset(item.Scalar()), m_in.Loc(item)};
                } else {
                    auto l = m_in.Map(item, "an epilogue line", {"if", "say"}, m_in.Loc(item));
                    if (!l) continue;
                    bool ok = m_in.Text(*l, "say", line.text, true, "an epilogue line");
                    if (l->Has("if"))
                        ok = m_in.ConditionText(*l, "if", line.condition, "an epilogue line") && ok;
                    // A line whose condition failed to read is dropped whole; keeping it would
                    // turn it into a line without a condition.
                    if (!ok) continue;
                }
                p.epilogue.push_back(std::move(line));
            }
        }
    }

    // typing: a contact's name, as the conversations write it, and their words per minute.
    void LoadTyping(const Fields& f, Profile& p) {
        if (!f.Has("typing")) return;
        const YAML::Node& map = f.values.at("typing");
        if (!map.IsMap()) {
            if (!map.IsNull())
                m_d.Error(m_in.ValueLoc(f, "typing"),
                          "'typing' must list contacts with their words per minute, as in 'Hank Brody: 125'");
            return;
        }
        // This mapping is walked by hand and not through Map, because its keys are contacts' names
        // and there is no fixed list of allowed ones.
        for (auto it = map.begin(); it != map.end(); ++it) {
            SourceLoc keyLoc = m_in.Loc(it->first);
            if (!it->first.IsScalar()) {
                m_d.Error(keyLoc, "each entry of 'typing' is a contact's name and a number");
                continue;
            }
            // The name goes through Typeset, as the contacts of situations and nodes do, so that
            // the two spell alike when compared.
            TypingSpeed speed{{Typeset(it->first.Scalar()), keyLoc}, 0, m_in.Loc(it->second)};
            // Asked before the number is looked at, so a repeated name is reported as such even
            // when its number is wrong too.
            if (const TypingSpeed* earlier = FindTypingSpeed(p, speed.contact.text)) {
                m_d.Error(keyLoc, "'" + speed.contact.text + "' has a typing speed already (line " +
                                      std::to_string(earlier->contact.loc.line) + ")");
                continue;
            }
            auto wpm = it->second.IsScalar() ? ParseWholeNumber(it->second.Scalar()) : std::nullopt;
            if (!wpm || *wpm < kMinWordsPerMinute || *wpm > kMaxWordsPerMinute) {
                // An empty value has no text to point at, so the contact's name is blamed instead.
                m_d.Error(it->second.IsNull() ? keyLoc : speed.loc,
                          "a typing speed is a whole number of words per minute from " +
                              std::to_string(kMinWordsPerMinute) + " to " +
                              std::to_string(kMaxWordsPerMinute));
                continue;
            }
            // The range test above makes the narrowing to int harmless.
            speed.wordsPerMinute = int(*wpm);
            p.typing.push_back(std::move(speed));
        }
    }

    void LoadClusters(const Fields& f, Profile& p) {
        p.clustersLoc = f.loc;
        if (!m_in.Require(f, "clusters", "a profile")) return;
        const YAML::Node& list = f.values.at("clusters");
        p.clustersLoc = m_in.ValueLoc(f, "clusters");
        if (!list.IsSequence()) {
            // An empty 'clusters:' gets no message here; the profile simply ends up with no
            // clusters.
            if (!list.IsNull()) m_d.Error(p.clustersLoc, "'clusters' must be a list of clusters");
            return;
        }
        for (const auto& item : list) {
            auto c =
                m_in.Map(item, "a cluster", {"id", "opening", "situations", "story_time"}, m_in.Loc(item));
            if (!c) continue;
            Cluster cluster;
            bool ok = m_in.Id(*c, "id", cluster.id, true, "a cluster");
            ok = m_in.Id(*c, "opening", cluster.opening, true, "a cluster") && ok;
            SourceLoc listLoc;
            ok = m_in.IdList(*c, "situations", cluster.situations, listLoc, "a cluster") && ok;
            if (c->Has("story_time")) LoadStoryTime(*c, cluster);
            cluster.id.loc = cluster.id.text.empty() ? c->loc : cluster.id.loc;
            // A cluster that has an id text is kept even if its opening or list is faulty. One
            // without an id is dropped, as later messages could not name it.
            if (ok || !cluster.id.text.empty()) p.clusters.push_back(std::move(cluster));
        }
    }

    // story_time: {start: 2025-10-01, end: 2025-10-26}, the cluster's first and last day.
    void LoadStoryTime(const Fields& c, Cluster& cluster) {
        // Set as soon as the field is seen. It can be true while start and end are unset, so check
        // those two before using them.
        cluster.hasStoryTime = true;
        cluster.timeLoc = m_in.ValueLoc(c, "story_time");
        const YAML::Node& v = c.values.at("story_time");
        if (!v.IsMap()) {
            m_d.Error(cluster.timeLoc,
                      "'story_time' must give a start and an end, as in "
                      "{start: 2025-10-01, end: 2025-10-26}");
            return;
        }
        auto t = m_in.Map(v, "a story time", {"start", "end"}, cluster.timeLoc);
        if (!t) return;
        // Both dates are read before either result is tested, so two bad dates give two messages.
        auto start = Date(*t, "start", "a story time");
        auto end = Date(*t, "end", "a story time");
        if (!start || !end) return;
        // Equal days pass: a cluster may begin and end on the same day.
        if (end->day < start->day) {
            m_d.Error(end->iso.loc, "this story time ends on " + end->iso.text + ", before it starts on " +
                                        start->iso.text);
            return;
        }
        // Start and end are stored together, and only when both are valid and in order.
        cluster.start = start;
        cluster.end = end;
    }

    // Keeps the written text and its place beside the day number, so messages can quote the date
    // as the author wrote it.
    std::optional<StoryDate> Date(const Fields& f, const std::string& key, const std::string& what) {
        StoryDate date;
        if (!m_in.Text(f, key, date.iso, true, what, false)) return std::nullopt;
        auto day = DayNumber(date.iso.text);
        if (!day) {
            m_d.Error(date.iso.loc, "'" + key +
                                        "' must be a date written year-month-day, as in 2025-10-14, not '" +
                                        date.iso.text + "'");
            return std::nullopt;
        }
        date.day = *day;
        return date;
    }

    void LoadSituations(const Fields& f, Profile& p) {
        if (!m_in.Require(f, "situations", "a profile")) return;
        const YAML::Node& list = f.values.at("situations");
        if (!list.IsSequence()) {
            m_d.Error(m_in.ValueLoc(f, "situations"), "'situations' must be a list of situations");
            return;
        }
        for (const auto& item : list)
            if (auto s = LoadSituation(item)) p.situations.push_back(std::move(*s));
    }

    // Works in two steps: it finds the app, then checks the remaining fields against the list for
    // that app. Most faults leave a partial situation in the profile; nothing is returned only
    // when the node is no mapping.
    std::optional<Situation> LoadSituation(const YAML::Node& node) {
        static const std::vector<std::string> kAll = {
            "id",      "app",  "contact", "subject", "nodes",        "title",     "text",
            "picture", "bank", "circle",  "after",   "even_if_left", "story_day", "other_months"};
        // Read "app" first so the other fields can be judged by it.
        std::optional<App> app;
        // A missing key gives an invalid node, which throws when asked anything but IsDefined.
        const YAML::Node appNode = node.IsMap() ? node["app"] : YAML::Node();
        // Stays quiet about a missing or unknown app. The message comes further down, once the
        // mapping and its id have been read.
        if (appNode.IsDefined() && appNode.IsScalar()) {
            std::string name = appNode.Scalar();
            if (name == "text")
                app = App::Text;
            else if (name == "mail")
                app = App::Mail;
            else if (name == "news")
                app = App::News;
        }
        std::vector<std::string> allowed = kAll;
        // Each app has its own list, so a field that belongs elsewhere is reported as unknown: a
        // 'subject' on a text situation, for example.
        if (app == App::Text) allowed = {"id", "app", "contact", "nodes", "when", "after", "even_if_left"};
        if (app == App::Mail)
            allowed = {"id", "app", "contact", "subject", "nodes", "when", "after", "even_if_left"};
        if (app == App::News)
            allowed = {"id", "app", "title", "text", "picture", "bank", "when", "remember", "after"};
        if (app) {
            allowed.push_back("story_day");
            allowed.push_back("other_months");
        }
        std::string what = !app                ? "a situation"
                           : *app == App::Text ? "a text situation"
                           : *app == App::Mail ? "an e-mail situation"
                                               : "a news item";
        auto f = MapWithTargetedHints(node, what, allowed, app);
        if (!f) return std::nullopt;

        Situation s;
        bool ok = m_in.Id(*f, "id", s.id, true, what);
        if (!app) {
            Field name;
            if (!f->Has("app"))
                m_d.Error(f->loc, what + " needs 'app': text, mail or news");
            else if (m_in.Text(*f, "app", name, true, what, false))
                m_d.Error(name.loc, "'app' must be text, mail or news, not '" + name.text + "'");
            // The situation is returned with its id but marked as broken, because without an app
            // its contents cannot be judged.
            s.broken = true;
            return s;
        }
        s.app = *app;
        // Faults in these optional fields are reported by their readers and do not cost the
        // situation.
        if (f->Has("when")) m_in.ConditionText(*f, "when", s.when, what);
        if (f->Has("after")) m_in.IdList(*f, "after", s.after, s.afterLoc, what);
        if (f->Has("even_if_left")) s.evenIfLeft = m_in.Flag(*f, "even_if_left");
        if (f->Has("story_day")) s.day = Date(*f, "story_day", what);
        if (f->Has("other_months")) s.otherMonths = m_in.Flag(*f, "other_months");
        if (s.app == App::News) {
            // A news item is stored as a situation with a single node, so code that walks nodes
            // needs no special case for it. The node borrows the situation's id but is placed at
            // the start of the mapping.
            Node item;
            item.id = s.id;
            item.id.loc = f->loc;
            ok = m_in.Text(*f, "title", item.title, true, what) && ok;
            ok = m_in.Text(*f, "text", item.body, true, what) && ok;
            ok = m_in.Text(*f, "picture", item.picture, true, what, false) && ok;
            item.bank = Bank(*f);
            item.effects = Remember(*f);
            item.hasNext = true;
            item.endsSituation = true;  // a news item always ends its situation
            s.nodes.push_back(std::move(item));
            return s;
        }
        // Contact and subject are defaults that LoadNode copies into nodes without their own, so
        // they must be read before the nodes are.
        m_in.Text(*f, "contact", s.contact, false, what);
        if (s.app == App::Mail) m_in.Text(*f, "subject", s.subject, false, what);
        if (!m_in.Require(*f, "nodes", what)) return s;
        const YAML::Node& nodes = f->values.at("nodes");
        if (!nodes.IsSequence() || nodes.size() == 0) {
            m_d.Error(m_in.ValueLoc(*f, "nodes"), "'nodes' must be a list with at least one node");
            return s;
        }
        // A node that cannot be used is left out and the others are kept in their written order,
        // so positions may differ from those in the file.
        for (const auto& item : nodes)
            if (auto n = LoadNode(item, s)) s.nodes.push_back(std::move(*n));
        return s;
    }

    // Fields that belong to another kind of situation get a message that says so.
    std::optional<Fields> MapWithTargetedHints(const YAML::Node& node, const std::string& what,
                                               std::vector<std::string> allowed, std::optional<App> app) {
        // Letting Map accept these two names keeps it from calling them unknown, which leaves room
        // for the clearer messages below. `allowed` is a copy, so the caller's list does not
        // change.
        if (app == App::News) {
            allowed.push_back("nodes");
            allowed.push_back("circle");
        }
        auto f = m_in.Map(node, what, allowed, m_in.Loc(node));
        if (f && app == App::News) {
            if (f->Has("nodes"))
                m_d.Error(f->keys["nodes"],
                          "a news situation is one item: give it 'title', 'text' and 'picture' "
                          "instead of 'nodes'");
            if (f->Has("circle")) m_d.Error(f->keys["circle"], "news items cannot change the circle");
            // Removed after the message, so that LoadSituation sees a news item without them.
            // Erasing a name that is not there does nothing.
            f->values.erase("nodes");
            f->values.erase("circle");
        }
        return f;
    }

    // Reads one step of a conversation. A node without a valid id is dropped, because other nodes
    // could not lead to it; with a valid id it is kept whatever else is wrong.
    std::optional<Node> LoadNode(const YAML::Node& node, const Situation& s) {
        bool mail = s.app == App::Mail;
        std::string what = mail ? "an e-mail" : "a text node";
        std::vector<std::string> allowed =
            mail ? std::vector<std::string>{"id",   "from", "contact", "subject",  "body",  "options",
                                            "next", "bank", "circle",  "remember", "branch"}
                 : std::vector<std::string>{"id",   "from",   "contact",  "say",   "next",
                                            "bank", "circle", "remember", "branch"};
        auto f = m_in.Map(node, what, allowed, m_in.Loc(node));
        if (!f) return std::nullopt;
        Node n;
        if (!m_in.Id(*f, "id", n.id, true, what)) return std::nullopt;
        Field from;
        // Leaving 'from' out is allowed and leaves fromPlayer as it was, the same as writing
        // 'contact'.
        if (m_in.Text(*f, "from", from, false, what, false) && !from.text.empty()) {
            if (from.text == "player")
                n.fromPlayer = true;
            else if (from.text != "contact")
                m_d.Error(from.loc, "'from' must be player or contact, not '" + from.text + "'");
        }
        Field contact;
        m_in.Text(*f, "contact", contact, false, what);
        // The node's own contact wins. The situation's is copied with its place, so a later
        // message points at the line where the name was really written.
        n.contact = contact.text.empty() ? s.contact : contact;
        if (n.contact.text.empty()) m_d.Error(f->loc, what + " needs 'contact' (here or on its situation)");
        if (mail) {
            m_in.Text(*f, "subject", n.subject, false, what);
            if (n.subject.text.empty()) n.subject = s.subject;
            if (n.subject.text.empty())
                m_d.Error(f->loc, what + " needs 'subject' (here or on its situation)");
            m_in.Text(*f, "body", n.body, true, what);
            // hasOptions tells that the field was written, even if its list is empty or malformed;
            // the labels themselves are in n.options.
            if (f->Has("options")) {
                n.hasOptions = true;
                n.optionsLoc = m_in.ValueLoc(*f, "options");
                const YAML::Node& options = f->values.at("options");
                if (!options.IsSequence())
                    m_d.Error(n.optionsLoc, "'options' must be a list of reply labels");
                else
                    for (const auto& option : options) {
                        if (!option.IsScalar())
                            m_d.Error(m_in.Loc(option), "each option must be a short label");
                        else
                            n.options.push_back({Typeset(option.Scalar()), m_in.Loc(option)});
                    }
            }
        } else {
            n.lines = m_in.Lines(*f, "say", n.linesLoc);
            // Two faults share this test: a 'say' without any usable line is blamed at its own
            // place, a missing one at the node.
            if (n.lines.empty())
                m_d.Error(f->Has("say") ? n.linesLoc : f->loc,
                          f->Has("say") ? "'say' needs at least one line" : what + " needs 'say'");
        }
        // Must come before LoadBranch, which looks at endsSituation and matches its alternatives
        // against n.next.
        LoadNext(*f, n);
        n.bank = Bank(*f);
        n.circle = Circle(*f);
        n.effects = Remember(*f);
        LoadBranch(*f, n);
        return n;
    }

    // remember: one entry or a list of them, each `set NAME N` or `add NAME N`.
    std::vector<Effect> Remember(const Fields& f) {
        std::vector<Effect> effects;
        if (!f.Has("remember")) return effects;
        const YAML::Node& v = f.values.at("remember");
        std::vector<YAML::Node> items;
        // A single entry is treated as a list of one, so both ways of writing go through the same
        // loop.
        if (v.IsSequence())
            for (const auto& item : v) items.push_back(item);
        else
            items.push_back(v);
        for (const YAML::Node& item : items) {
            // An empty entry has no text of its own to point at, so the place of the 'remember'
            // field is used.
            SourceLoc loc = item.IsNull() ? m_in.ValueLoc(f, "remember") : m_in.Loc(item);
            // An entry that is no scalar is read as an empty text; it then fails the test below
            // and gets the same message.
            std::istringstream words(item.IsScalar() ? item.Scalar() : "");
            std::string op, name, number, extra;
            words >> op >> name >> number >> extra;
            auto value = ParseWholeNumber(number);
            // `extra` catches a fourth word: 'add favours 1 2' is refused and not cut short to its
            // first three words.
            if ((op != "set" && op != "add") || name.empty() || !value || !extra.empty()) {
                m_d.Error(loc,
                          "each entry of 'remember' is 'set NAME N' or 'add NAME N', as in 'add favours 1'");
                continue;
            }
            Effect e{op == "add", {name, loc}, *value, loc};
            if (item.IsScalar()) {
                std::string text = item.Scalar();
                // Moves the place from the entry to the name. The search starts after the
                // operation word: in 'add d 1' a search from 0 would find the d at 1 inside 'add',
                // while one from 3 finds the name at 4.
                e.name.loc.column += int(text.find(name, text.find(op) + op.size()));
            }
            effects.push_back(std::move(e));
        }
        return effects;
    }

    // branch: alternatives of a follow-up, each {if: CONDITION, go: NODE or end}. A list belongs
    // to the only follow-up; a mapping names the follow-up each list replaces.
    void LoadBranch(const Fields& f, Node& n) {
        if (!f.Has("branch")) return;
        const YAML::Node& v = f.values.at("branch");
        SourceLoc loc = m_in.ValueLoc(f, "branch");
        // Relies on LoadNext having run. With 'next: end' there is no follow-up that an
        // alternative could replace.
        if (n.endsSituation) {
            m_d.Error(loc, "a node whose 'next' is end has no follow-up to branch; give 'next' a node");
            return;
        }
        if (v.IsSequence()) {
            if (n.next.size() > 1) {
                m_d.Error(loc,
                          "this node has two follow-ups: write 'branch' as a mapping from the follow-up "
                          "to its alternatives, as in '" +
                              n.next[0].text + ": [...]'");
                return;
            }
            // A plain list belongs to the first entry of n.next, so its alternatives are given
            // position 0.
            Alternatives(v, 0, n);
            return;
        }
        if (!v.IsMap()) {
            m_d.Error(loc, "'branch' must be a list of alternatives such as {if: favours > 1, go: thanks}");
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string key = it->first.IsScalar() ? it->first.Scalar() : "";
            bool found = false;
            // The position is looked up in n.next, from which bad entries have already been left
            // out, and not in the list as written.
            for (size_t i = 0; i < n.next.size(); ++i)
                if (n.next[i].text == key) {
                    Alternatives(it->second, i, n);
                    found = true;
                }
            if (!found)
                m_d.Error(m_in.Loc(it->first), "'" + key +
                                                   "' is not a follow-up of this node; 'branch' names an "
                                                   "entry of its 'next'");
        }
    }

    // Adds the alternatives for one follow-up. `position` is an index into n.next, so n.next must
    // not be reordered afterwards. Alternatives are appended in their written order.
    void Alternatives(const YAML::Node& list, size_t position, Node& n) {
        if (!list.IsSequence()) {
            m_d.Error(m_in.Loc(list),
                      "'branch' must be a list of alternatives such as {if: favours > 1, go: thanks}");
            return;
        }
        for (const auto& item : list) {
            auto a = m_in.Map(item, "an alternative", {"if", "go"}, m_in.Loc(item));
            if (!a) continue;
            Alternative alt;
            alt.position = position;
            bool ok = m_in.ConditionText(*a, "if", alt.condition, "an alternative");
            ok = m_in.Text(*a, "go", alt.next, true, "an alternative", false) && ok;
            // Both parts are needed: without its condition an alternative could not be chosen, and
            // without 'go' it would lead nowhere.
            if (!ok) continue;
            alt.toEnd = alt.next.text == "end";
            n.alternatives.push_back(std::move(alt));
        }
    }

    void LoadNext(const Fields& f, Node& n) {
        // Points at the node until 'next' itself is found, so there is a place even when the field
        // is missing.
        n.nextLoc = f.loc;
        if (!f.Has("next")) {
            m_d.Error(n.id.loc, "node '" + n.id.text +
                                    "' has no 'next': its path would end without 'end' and "
                                    "the situation would never finish");
            return;
        }
        const YAML::Node& v = f.values.at("next");
        n.nextLoc = m_in.ValueLoc(f, "next");
        n.hasNext = true;
        // The word alone ends the situation. n.next stays empty then, and endsSituation is what
        // tells this from a node without follow-ups by mistake.
        if (v.IsScalar() && v.Scalar() == "end") {
            n.endsSituation = true;
            return;
        }
        std::vector<YAML::Node> items;
        if (v.IsScalar())
            items.push_back(v);
        else if (v.IsSequence())
            for (const auto& item : v) items.push_back(item);
        // Covers what leaves nothing to follow: an empty value, a mapping, or a list with no
        // entries. hasNext is taken back, since the field gave no follow-up.
        if ((!v.IsScalar() && !v.IsSequence()) || (v.IsSequence() && v.size() == 0)) {
            m_d.Error(n.nextLoc, "'next' must be a node id, a list of node ids, or end");
            n.hasNext = false;
            return;
        }
        for (const YAML::Node& item : items) {
            if (!item.IsScalar()) {
                m_d.Error(m_in.Loc(item), "'next' must be a node id, a list of node ids, or end");
                continue;
            }
            Field id{item.Scalar(), m_in.Loc(item)};
            // Compares with the number of entries written, not with those accepted so far, so an
            // 'end' in first place is caught too.
            if (id.text == "end" && items.size() > 1) {
                m_d.Error(id.loc,
                          "'end' cannot be one of several choices; lead the choice to a node whose "
                          "'next' is end");
                continue;
            }
            if (!IsValidId(id.text)) {
                m_d.Error(id.loc, "'" + id.text +
                                      "' is not a valid id: use lower-case letters, digits and "
                                      "underscores, starting with a letter");
                continue;
            }
            n.next.push_back(id);
        }
    }

    // Nothing is returned both when there is no change and when it is faulty; the difference shows
    // only in the diagnostics.
    std::optional<BankChange> Bank(const Fields& f) {
        if (!f.Has("bank")) return std::nullopt;
        auto b =
            m_in.Map(f.values.at("bank"), "a bank change", {"change", "summary"}, m_in.ValueLoc(f, "bank"));
        if (!b) return std::nullopt;
        BankChange change;
        change.loc = b->loc;
        Field raw;
        bool ok = m_in.Text(*b, "change", raw, true, "a bank change", false);
        ok = m_in.Text(*b, "summary", change.summary, true, "a bank change") && ok;
        if (!ok) return std::nullopt;
        bool tooPrecise = false;
        auto cents = ParseCents(raw.text, &tooPrecise);
        // The amount is read as text, so that this message can quote exactly what was written.
        if (!cents) {
            m_d.Error(raw.loc, "'change' must be an amount such as -450 or 12.50, not '" + raw.text + "'");
            return std::nullopt;
        }
        // Reported, but the change is still built from the cents that ParseCents returned, so the
        // loop over the node's other fields goes on with a bank change in place.
        if (tooPrecise)
            m_d.Error(raw.loc, "'change' has more than two decimals; amounts are in dollars and cents");
        if (*cents == 0) {
            // A warning and not an error: the story would play the same with or without the
            // change, so it is simply left out.
            m_d.Warning(raw.loc, "a bank change of 0 does nothing; leave 'bank' out");
            return std::nullopt;
        }
        change.cents = *cents;
        return change;
    }

    // A change is returned only when member, action and message are all good; the three are read
    // in turn so that each fault gets its message.
    std::optional<CircleChange> Circle(const Fields& f) {
        if (!f.Has("circle")) return std::nullopt;
        auto c = m_in.Map(f.values.at("circle"), "a circle change", {"member", "action", "message"},
                          m_in.ValueLoc(f, "circle"));
        if (!c) return std::nullopt;
        CircleChange change;
        change.loc = c->loc;
        Field action;
        bool ok = m_in.Id(*c, "member", change.member, true, "a circle change");
        ok = m_in.Text(*c, "action", action, true, "a circle change", false) && ok;
        // Without a message the game ignores the change, so it is required.
        ok = m_in.Text(*c, "message", change.message, true, "a circle change") && ok;
        // An empty action has been reported by Text already, so the words are compared only when
        // there is something to compare.
        if (!action.text.empty()) {
            if (action.text == "join")
                change.action = CircleAction::Join;
            else if (action.text == "leave")
                change.action = CircleAction::Leave;
            else if (action.text == "message")
                change.action = CircleAction::Message;
            else {
                m_d.Error(action.loc, "'action' must be join, leave or message, not '" + action.text + "'");
                ok = false;
            }
        }
        if (!ok) return std::nullopt;
        return change;
    }

    Loader m_in;
    Diagnostics& m_d;
};

}  // namespace

// Builds the Story from texts already in memory and opens no files. It returns a story even when
// there are faults, holding whatever could be read, so callers must look at the diagnostics before
// trusting it.
Story LoadStory(const SourceSet& sources, Diagnostics& diagnostics) {
    Story story;
    story.pictures = sources.pictures;
    story.pngs = sources.pngs;
    story.picturesDir = sources.picturesDir;
    story.hasMembersFile = sources.hasMembers;
    // Without a members file its expected path is still recorded, with a plain "members.yaml" when
    // the set gives none, so that messages have a file to name.
    if (sources.hasMembers)
        LoadMembers(sources.members, story, diagnostics);
    else
        story.membersFile = sources.membersPath.empty() ? "members.yaml" : sources.membersPath;
    for (const SourceFile& file : sources.profiles) {
        ProfileLoader loader(file, diagnostics);
        if (auto profile = loader.Load(file)) story.profiles.push_back(std::move(*profile));
    }
    // Numbers members from 1 in file order, after bad entries have been left out: if the first of
    // three is dropped, the second gets 1 and the third gets 2.
    for (size_t i = 0; i < story.members.size(); ++i) story.members[i].index = int(i) + 1;
    return story;
}

}  // namespace content

namespace content {

// The whole path from sources to a checked story in one call. Story and diagnostics are returned
// together because the story may be incomplete, and only the diagnostics say so.
CompiledStory Compile(const SourceSet& sources) {
    CompiledStory compiled;
    compiled.story = LoadStory(sources, compiled.diagnostics);
    // Runs even if loading reported errors, so faults of form and of reference come out in one go.
    // It must follow LoadStory, since references can be checked only when the members and profiles
    // are in place.
    CheckStory(compiled.story, compiled.diagnostics);
    return compiled;
}

}  // namespace content
