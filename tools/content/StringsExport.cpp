/*
 * Turns the story into translatable entries, and checks translators' entries against the same list
 * before they reach the database. One walk over a profile gives its lines ids built from the
 * profile, the situation and the line's place, and both directions rely on them: ExportCatalogue
 * writes the entries out, while CheckCatalogue rebuilds them and compares the English by id.
 * ReadTranslations feeds the catalogues on disk through that check, and WriteTranslations stores
 * the surviving rows beside key rows that tie a table row to its id prefix. Changing how an id is
 * formed therefore cuts off translations made under the old one.
 */
#include "StringsExport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "Prose.h"
#include "database/Translations.h"
#include "host/Storage.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Cuts at the first space. Without one, find gives npos and substr keeps the whole name.
std::string FirstName(const Profile& p) { return p.name.text.substr(0, p.name.text.find(' ')); }

std::string Reference(const SourceLoc& loc) { return loc.file + ":" + std::to_string(loc.line); }

// Whether the value at `loc` is a literal block ("|"), whose text starts on the line below.
class SourceLines {
public:
    // Reads a file at the first question about it and keeps its lines for later ones. A file that
    // cannot be opened is kept as an empty list, so the answer for it is false.
    bool IsBlock(const SourceLoc& loc) {
        auto [it, fresh] = m_files.try_emplace(loc.file);
        if (fresh) {
            std::ifstream in(loc.file);
            for (std::string line; std::getline(in, line);) it->second.push_back(line);
        }
        // Lines count from 1, so zero, a negative number and a line past the end must be turned
        // away before the index is taken.
        if (loc.line < 1 || size_t(loc.line) > it->second.size()) return false;
        std::string line = it->second[size_t(loc.line) - 1];
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        // The mark stands last on the header line, as in "text: |", or with a chomping sign after
        // it, as in "text: |-".
        return !line.empty() && (line.back() == '|' || line.back() == '-' || line.back() == '>');
    }

private:
    std::map<std::string, std::vector<std::string>> m_files;
};

// Walks one profile and gathers its entries in m_out. It keeps a reference, so the profile must
// outlive it, and m_source keeps the files it has read for the whole walk.
class Lines {
public:
    explicit Lines(const Profile& p) : m_p(p), m_me(FirstName(p)) {}

    // Meant to be called once, since the entries are moved out at the end. The order of the calls
    // here is the order of the entries in the catalogue.
    std::vector<PoEntry> All() {
        ProfileTexts();
        for (const content::Situation& s : m_p.situations) AddSituation(s);
        Epilogue();
        return std::move(m_out);
    }

private:
    void Add(std::string id, const Field& f, std::string note, SourceLoc loc) {
        // An empty text gets no entry. Callers number lines by position before coming here, so if
        // the second of three messages is empty the ids are .say.1 and .say.3, and the third keeps
        // its id.
        if (f.text.empty()) return;
        PoEntry e;
        e.context = std::move(id);
        e.source = f.text;
        e.note = std::move(note);
        e.reference = Reference(loc);
        m_out.push_back(std::move(e));
    }
    void Add(std::string id, const Field& f, std::string note) {
        Add(std::move(id), f, std::move(note), f.loc);
    }

    // A text of paragraphs, one entry each.
    void AddParagraphs(const std::string& prefix, const Field& f, const std::string& note) {
        std::vector<std::string> paragraphs = DataBank::SplitParagraphs(f.text);
        // A block's text begins below its header line, any other value on the line of the value
        // itself.
        int line = f.loc.line + (m_source.IsBlock(f.loc) ? 1 : 0);
        for (size_t k = 0; k < paragraphs.size(); ++k) {
            SourceLoc loc = f.loc;
            loc.line = line;
            // A single paragraph gets the bare note, but its id still ends in .1, so it keeps that
            // id if a second paragraph is added later.
            std::string what = paragraphs.size() > 1 ? note + ", paragraph " + std::to_string(k + 1) +
                                                           " of " + std::to_string(paragraphs.size())
                                                     : note;
            Add(prefix + "." + std::to_string(k + 1), {paragraphs[k], f.loc}, what, loc);
            line += int(std::count(paragraphs[k].begin(), paragraphs[k].end(), '\n')) + 2;
        }
    }

    void ProfileTexts() {
        const std::string prefix = m_p.id + ".profile.";
        // The names serve both as the end of the id and as the word in the note, so renaming one
        // changes the id its translations are found by.
        const std::pair<const char*, const Field*> fields[] = {
            {"education", &m_p.education},   {"family", &m_p.family},       {"residence", &m_p.residence},
            {"occupation", &m_p.occupation}, {"struggles", &m_p.struggles}, {"goal", &m_p.goal},
            {"challenges", &m_p.challenges}};
        for (const auto& [name, field] : fields)
            Add(prefix + name, *field,
                std::string("The start page's card of ") + m_p.name.text + ": " + name +
                    (std::string(name) == "goal" || std::string(name) == "challenges"
                         ? " (keep <bold>…<end> around the same words)"
                         : ""));
    }

    // True when a node with two or more follow-ups names this one among them. A node reached as a
    // single follow-up is no choice, even if the player sends it.
    static bool IsChoice(const content::Situation& s, const Node& n) {
        for (const Node& other : s.nodes)
            if (other.next.size() > 1)
                for (const Field& next : other.next)
                    if (next.text == n.id.text) return true;
        return false;
    }

    // Adds the lines of what a node sets off in the other apps, under the node's own id, so they
    // sit right after its words in the catalogue.
    void Changes(const content::Situation& s, const Node& n, const std::string& id) {
        if (n.bank)
            Add(id + ".bank", n.bank->summary,
                "Bank app, the activity line of a change of " + FormatMoney(n.bank->cents) + " (" +
                    s.id.text + ")");
        if (n.circle) {
            const char* act = n.circle->action == CircleAction::Join    ? "joins"
                              : n.circle->action == CircleAction::Leave ? "leaves"
                                                                        : "writes to";
            Add(id + ".circle", n.circle->message,
                "Circle app: the message as " + n.circle->member.text + " " + act + " " + m_me +
                    "’s circle (" + s.id.text + ")");
        }
    }

    void AddSituation(const content::Situation& s) {
        const std::string sit = m_p.id + "." + s.id.text;
        if (s.app == App::News) {
            if (s.nodes.empty()) return;
            // An article is read from its first node, and its ids carry no node id:
            // <profile>.<situation>.title, .text.1 and so on. WriteTranslations writes the same
            // <profile>.<situation> as the key of the News row, so the two must change together.
            const Node& n = s.nodes.front();
            Add(sit + ".title", n.title, "News app: a headline (" + s.id.text + ")");
            AddParagraphs(sit + ".text", n.body, "News app: the article under “" + n.title.text + "”");
            if (n.bank)
                Add(sit + ".bank", n.bank->summary,
                    "Bank app, the activity line of a change of " + FormatMoney(n.bank->cents) + " (" +
                        s.id.text + ")");
            return;
        }
        bool subjectDone = false;
        for (const Node& n : s.nodes) {
            const std::string id = sit + "." + n.id.text;
            // Whatever follows a "#" in the contact is kept out of the notes. Without one the
            // whole text is used.
            const std::string contact = n.contact.text.substr(0, n.contact.text.find('#'));
            const std::string who = n.fromPlayer ? m_me + " to " + contact : contact + " to " + m_me;
            if (s.app == App::Text) {
                // Being a follow-up of a branching node is not enough: the node must also be the
                // player's, as replies from a contact are not tapped. Only its first line then
                // carries the remark about the button.
                const bool choice = n.fromPlayer && IsChoice(s, n);
                for (size_t k = 0; k < n.lines.size(); ++k)
                    Add(id + ".say." + std::to_string(k + 1), n.lines[k],
                        "Text message, " + who + " (" + s.id.text + ")" +
                            (choice && k == 0 ? "; also the reply button the player taps" : ""));
            } else {
                // The thread's subject is one line unless an e-mail gives its own.
                const bool own = n.subject.loc.line != s.subject.loc.line || s.subject.text.empty();
                // A subject with the same source line as the situation's counts as inherited, and
                // is listed under the situation's id instead of the node's. If the situation has
                // no subject text, each e-mail's subject counts as its own.
                if (own)
                    Add(id + ".subject", n.subject, "E-mail subject, " + who + " (" + s.id.text + ")");
                else if (!subjectDone)
                    Add(sit + ".subject", s.subject,
                        "E-mail subject of the thread with " + contact + " (" + s.id.text + ")");
                // Set by the first e-mail that inherits the subject, so it is listed once. With
                // three e-mails of which the second has its own subject, the first adds the
                // thread's, the second adds its own and the third adds none.
                subjectDone = subjectDone || !own;
                AddParagraphs(id + ".body", n.body, "E-mail, " + who + " (" + s.id.text + ")");
                for (size_t k = 0; k < n.options.size(); ++k)
                    Add(id + ".option." + std::to_string(k + 1), n.options[k],
                        "E-mail reply button (under 40 characters, no comma) (" + s.id.text + ")");
            }
            Changes(s, n, id);
        }
    }

    void Epilogue() {
        int good = 0, bad = 0;
        for (const EpilogueLine& line : m_p.epilogue) {
            // Good and bad lines are counted apart: good, bad, good gives good.1, bad.1, good.2.
            // Moving a line past one of the same ending swaps their ids, and their translations
            // then fail the comparison of the English.
            const int k = line.good ? ++good : ++bad;
            const std::string ending = line.good ? "good" : "bad";
            Add(m_p.id + ".epilogue." + ending + "." + std::to_string(k), line.text,
                "The ending page of the " + ending + " ending" +
                    (line.condition.Empty() ? std::string() : ", shown when " + line.condition.text));
        }
    }

    const Profile& m_p;
    std::string m_me;
    SourceLines m_source;
    std::vector<PoEntry> m_out;
};

// The matches from left to right, without overlap, copied out so that they do not depend on the
// text living on.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.push_back(it->str());
    return found;
}

// For messages: "$5 $20" for two items, and "none" for an empty list so that the sentence still
// reads.
std::string Listed(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out.empty() ? "none" : out;
}

// The size test comes first because a text shorter than the ending would make the subtraction wrap
// around.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<PoEntry> StoryLines(const Profile& profile) { return Lines(profile).All(); }

// The id is resolved by FindProfile and compared by address, so whatever form it accepts works
// here too. An id that matches no profile gives a catalogue without entries; the caller has to
// check it beforehand.
Catalogue ExportCatalogue(const Story& story, const std::string& language, const std::string& profileId) {
    Catalogue catalogue;
    catalogue.language = language;
    std::vector<const Profile*> profiles;
    for (const Profile& p : story.profiles)
        if (profileId.empty() || &p == FindProfile(story, profileId)) profiles.push_back(&p);
    // Sorting by number keeps the catalogue's order independent of the order in which the story
    // holds its profiles.
    std::sort(profiles.begin(), profiles.end(), [](auto* a, auto* b) { return a->number < b->number; });
    for (const Profile* p : profiles)
        for (PoEntry& e : StoryLines(*p)) catalogue.entries.push_back(std::move(e));
    return catalogue;
}

std::string TranslationsFolder(const std::string& storyDir) {
    return (fs::path(storyDir) / "translations").string();
}

// An entry passes the tests in order and is dropped, with one warning, at the first that turns it
// away. Differing amounts or tags are the exception: they warn, but the row is kept. A dropped
// line has no row, and the messages tell the translator that it shows in English.
std::vector<TranslationRow> CheckCatalogue(const Story& story, const Catalogue& catalogue,
                                           const std::string& path, Diagnostics& d) {
    std::map<std::string, std::string> sources;
    // Lines of the whole story are gathered, since a catalogue does not say here whether it covers
    // one profile or all of them.
    for (const Profile& p : story.profiles)
        for (const PoEntry& e : StoryLines(p)) sources.emplace(e.context, e.source);
    // Takes "$1,250.50" whole. In "$1.250,50" it finds "$1.250", so a translation that swaps the
    // separators is reported. A full stop after "$20" is not taken, as digits must follow it.
    static const std::regex kMoney(R"(\$[0-9]+(,[0-9]{3})*(\.[0-9]+)?)");
    static const std::regex kTag(R"(<[^<>]*>)");
    std::vector<TranslationRow> rows;
    std::set<std::string> seen;
    for (const PoEntry& e : catalogue.entries) {
        const SourceLoc at{path, e.line, 1};
        if (e.obsolete) {
            d.Warning(at, "obsolete: the line '" + e.context + "' is gone from the story; delete the entry");
            continue;
        }
        auto source = sources.find(e.context);
        if (source == sources.end()) {
            d.Warning(at,
                      "the story has no line '" + e.context + "': export the catalogue again to update it");
            continue;
        }
        // Comes after the obsolete and unknown entries are gone, so those cannot claim an id.
        if (!seen.insert(e.context).second) {
            d.Warning(at, "'" + e.context + "' is translated twice in this catalogue; the first is used");
            continue;
        }
        if (e.fuzzy) {
            d.Warning(at, "fuzzy: the English of '" + e.context +
                              "' changed since it was translated; review it and clear the fuzzy mark");
            continue;
        }
        // Catches a catalogue that has not been exported again since the English changed: nothing
        // has marked the entry fuzzy yet, and the English it carries is the only sign.
        if (e.source != source->second) {
            d.Warning(at, "the English of '" + e.context +
                              "' changed since this catalogue was made: export again "
                              "and review the line");
            continue;
        }
        if (e.translation.empty()) {
            d.Warning(at, "untranslated: '" + e.context + "' shows in English");
            continue;
        }
        // Typeset first, so that the tests below look at the very text that goes into the row.
        const std::string text = Typeset(e.translation);
        std::vector<std::string> money = Matches(e.source, kMoney), moneyThere = Matches(text, kMoney);
        std::vector<std::string> tags = Matches(e.source, kTag), tagsThere = Matches(text, kTag);
        // Amounts are compared without regard to order, since another language may turn the
        // sentence around: "$5 of $20" matches a translation naming $20 first. Tags are left
        // unsorted and must come in the same order.
        std::sort(money.begin(), money.end());
        std::sort(moneyThere.begin(), moneyThere.end());
        if (money != moneyThere)
            d.Warning(at, "the translation of '" + e.context + "' has the amounts " + Listed(moneyThere) +
                              " where the English has " + Listed(money));
        if (tags != tagsThere)
            d.Warning(at, "the translation of '" + e.context + "' has the tags " + Listed(tagsThere) +
                              " where the English has " + Listed(tags));
        // The kind of line is read from the id, so these endings must stay in step with the ones
        // the Lines class gives out. Article and e-mail paragraphs, circle messages and endings
        // may hold line breaks.
        const bool oneLine =
            e.context.find(".say.") != std::string::npos || e.context.find(".option.") != std::string::npos ||
            EndsWith(e.context, ".title") || EndsWith(e.context, ".subject") || EndsWith(e.context, ".bank");
        if (oneLine && text.find('\n') != std::string::npos) {
            d.Warning(at, "the translation of '" + e.context + "' must be one line, as its English is");
            continue;
        }
        if (e.context.find(".option.") != std::string::npos && text.find(',') != std::string::npos) {
            d.Warning(at,
                      "a reply button's label cannot contain a comma: '" + e.context + "' shows in English");
            continue;
        }
        rows.push_back({catalogue.language, e.context, text});
    }
    return rows;
}

void WriteTranslations(DataBank::Connection& db, const Story& story,
                       const std::vector<TranslationRow>& rows) {
    DataBank::Statement key =
        db.Prepare("INSERT INTO TranslationKey (TableName, RowID, Key) VALUES (?, ?, ?)");
    // A statement has to be reset after a run before it can be bound and run for the next row.
    auto run = [](DataBank::Statement& s) {
        s.Run();
        s.Reset();
    };
    std::vector<const Profile*> profiles;
    for (const Profile& p : story.profiles) profiles.push_back(&p);
    std::sort(profiles.begin(), profiles.end(), [](auto* a, auto* b) { return a->number < b->number; });
    for (const Profile* p : profiles) {
        // The key is the start of the ids, not a whole one: the profile's texts are found below it
        // as <id>.profile.goal and the like.
        key.BindAll("Profile", std::to_string(p->number), p->id);
        run(key);
        for (const Situation& s : p->situations)
            if (s.app == App::News) {
                key.BindAll("News", std::to_string(s.dbId), p->id + "." + s.id.text);
                run(key);
            }
    }
    DataBank::Statement line = db.Prepare("INSERT INTO Translation (Language, ID, Text) VALUES (?, ?, ?)");
    for (const TranslationRow& row : rows) {
        line.BindAll(row.language, row.id, row.text);
        run(line);
    }
}

std::vector<TranslationRow> ReadTranslations(const Story& story, const std::string& folder, Diagnostics& d) {
    std::vector<TranslationRow> rows;
    std::error_code ec;
    // A story without translations is no problem: the error code overload gives false for a
    // missing folder instead of throwing, and the result is empty without a message.
    if (!fs::is_directory(folder, ec)) return rows;
    std::vector<fs::path> files;
    // Looks exactly one level down: a .po file lying directly in the folder, or deeper than a
    // language's folder, is not read.
    for (const auto& language : fs::directory_iterator(folder))
        if (language.is_directory())
            for (const auto& file : fs::directory_iterator(language.path()))
                if (file.is_regular_file() && file.path().extension() == ".po") files.push_back(file.path());
    // Directory order is unspecified, so sorting makes the rows and the messages come out the same
    // on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string path = file.string();
        Catalogue catalogue = ReadPo(host::Storage::ReadAllText(path), path, d);
        const std::string folderLanguage = file.parent_path().filename().string();
        // The folder wins over the header, and the catalogue is changed before the check because
        // the rows take their language from it.
        if (catalogue.language != folderLanguage)
            d.Warning({path, 1, 1}, "the catalogue says Language: '" + catalogue.language +
                                        "' but sits in the '" + folderLanguage +
                                        "' folder; the folder's language is used");
        catalogue.language = folderLanguage;
        for (TranslationRow& row : CheckCatalogue(story, catalogue, path, d)) rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace content
