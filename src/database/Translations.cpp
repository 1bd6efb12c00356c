/*
 * Puts story text into the chosen language by building an id for each piece of a row and looking
 * it up in the database. The constructor decides once whether there is anything to do and which
 * tables exist. The row methods then split their columns into pieces, send them through Line,
 * which falls back from the full language to its base and then to the source, and join them again.
 * News and profile rows first get their id prefix from Key. The two lookup statements are prepared
 * on first use and kept, so the connection must outlive the object.
 */
#include "database/Translations.h"

#include "host/Language.h"

namespace DataBank {
namespace {

// Empty pieces are kept, so "a,,b" gives three and the numbers of later items do not shift; Join
// then restores the same separators.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(by, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, char by) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) (i ? out += by : out) += parts[i];
    return out;
}

// "dalia.agency_hours.schedule" → "dalia.agency_hours"
std::string Parent(const std::string& id) { return id.substr(0, id.rfind('.')); }

}  // namespace

std::vector<std::string> SplitParagraphs(std::string_view text) {
    std::vector<std::string> paragraphs;
    size_t start = 0;
    while (true) {
        // Exactly two newlines are consumed: "a\n\n\nb" gives "a" and "\nb", and joining restores
        // the text unchanged.
        size_t end = text.find("\n\n", start);
        paragraphs.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) return paragraphs;
        start = end + 2;
    }
}

std::string JoinParagraphs(const std::vector<std::string>& paragraphs) {
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) (i ? out += "\n\n" : out) += paragraphs[i];
    return out;
}

Translations::Translations(Connection& db) : Translations(db, host::CurrentLanguage()) {}

Translations::Translations(Connection& db, std::string language) : m_db(db), m_language(std::move(language)) {
    // The stories are written in English: for it, and for no language at all, nothing changes.
    m_active = !m_language.empty() && m_language != "en";
    if (!m_active) return;
    // Without a "-" or "_" the search gives npos and the base is the whole language: "es" stays
    // "es".
    m_base = m_language.substr(0, m_language.find_first_of("-_"));
    // Checked before any lookup because preparing a SELECT on a missing table fails. The answers
    // hold for this object's life, so a table added later is not noticed.
    m_hasTranslations = HasTable("Translation");
    m_hasKeys = HasTable("TranslationKey");
}

bool Translations::HasTable(const char* table) {
    Statement exists = m_db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, table);
    return exists.Step() && exists.Int(0) > 0;
}

std::optional<std::string> Translations::Find(const std::string& language, const std::string& id) {
    if (!m_find) m_find.emplace(m_db.Prepare("SELECT Text FROM Translation WHERE Language = ? AND ID = ?"));
    m_find->Reset();
    m_find->Bind(1, language).Bind(2, id);
    std::optional<std::string> text;
    if (m_find->Step()) text = m_find->Text(0);
    // The text is copied by now; resetting ends the read, so the kept statement does not hold a
    // read transaction open between lookups.
    m_find->Reset();
    return text;
}

std::optional<std::string> Translations::Translated(const std::string& id) {
    if (!m_hasTranslations) return std::nullopt;
    std::optional<std::string> text = Find(m_language, id);
    // For "es-MX" a miss is followed by a lookup for "es"; when both are equal the same query is
    // not run twice.
    if (!text && m_base != m_language) text = Find(m_base, id);
    return text;
}

std::string Translations::Line(const std::string& id, const std::string& source) {
    // An empty source stays empty even if a translation exists for its id, so a field the story
    // leaves blank never gains text.
    if (!m_active || source.empty()) return source;
    std::optional<std::string> text = Translated(id);
    return host::Pseudo(text ? *text : source, m_language);
}

std::string Translations::Paragraphs(const std::string& prefix, const std::string& source) {
    if (!m_active || source.empty()) return source;
    // Numbering follows the source and counts empty paragraphs: "a\n\n\n\nb" looks up ".1" and
    // ".3", and the empty second one is left as it is.
    std::vector<std::string> paragraphs = SplitParagraphs(source);
    for (size_t k = 0; k < paragraphs.size(); ++k)
        paragraphs[k] = Line(prefix + "." + std::to_string(k + 1), paragraphs[k]);
    return JoinParagraphs(paragraphs);
}

// A translated item must not contain `by`: after joining, a reader that splits the text again
// would count one item more.
std::string Translations::Items(const std::string& text, char by, const std::string& prefix) {
    std::vector<std::string> items = Split(text, by);
    for (size_t k = 0; k < items.size(); ++k) items[k] = Line(prefix + "." + std::to_string(k + 1), items[k]);
    return Join(items, by);
}

std::string Translations::Key(const char* table, const std::string& rowId) {
    // An empty key also stands for a missing TranslationKey table, so callers cannot tell that
    // from an unknown row.
    if (!m_hasKeys) return {};
    if (!m_key)
        m_key.emplace(m_db.Prepare("SELECT Key FROM TranslationKey WHERE TableName = ? AND RowID = ?"));
    m_key->Reset();
    m_key->Bind(1, table).Bind(2, rowId);
    std::string key = m_key->Step() ? m_key->Text(0) : std::string();
    m_key->Reset();
    return key;
}

void Translations::TranslateRow(const std::string& table, std::vector<std::string>& row) {
    if (!m_active) return;
    auto column = [&](size_t c, const std::string& id) {
        if (c < row.size()) row[c] = Line(id, row[c]);
    };
    if (table == "Text" && row.size() > 10) {
        // A reference is enough because only columns 4, 7 and 10 are rewritten below; changing
        // column 1 would alter the later ids.
        const std::string& id = row[1];
        row[4] = Items(row[4], '\n', id + ".say");
        column(7, id + ".bank");
        column(10, id + ".circle");
    } else if (table == "Mail" && row.size() > 12) {
        const std::string id = row[0];
        // A thread's subject is one line for all its e-mails unless an e-mail has its own.
        if (!row[4].empty()) {
            // Line cannot be used here: it would settle for the source after the first miss,
            // before the thread's subject is tried.
            std::optional<std::string> subject = Translated(id + ".subject");
            if (!subject) subject = Translated(Parent(id) + ".subject");
            row[4] = host::Pseudo(subject ? *subject : row[4], m_language);
        }
        row[5] = Paragraphs(id + ".body", row[5]);
        if (!row[6].empty()) row[6] = Items(row[6], ',', id + ".option");
        column(9, id + ".bank");
        column(12, id + ".circle");
    } else if (table == "News") {
        TranslateNews(row);
    }
}

void Translations::TranslateNews(std::vector<std::string>& row) {
    if (!m_active || row.size() < 6) return;
    const std::string key = Key("News", row[0]);
    // With neither a key nor a Translation table the row is left as it is.
    if (key.empty() && !m_hasTranslations) return;
    row[1] = Line(key + ".title", row[1]);
    row[2] = Paragraphs(key + ".text", row[2]);
    row[5] = Line(key + ".bank", row[5]);
}

void Translations::TranslateProfile(std::vector<std::string>& fields) {
    static constexpr const char* kFields[] = {"education", "family", "residence", "occupation",
                                              "struggles", "goal",   "challenges"};
    // Ten fields are needed because the loop below writes indexes 3 to 9.
    if (!m_active || fields.size() < 10) return;
    const std::string prefix = Key("Profile", fields[0]) + ".profile.";
    // The order of kFields must match the columns: k = 0 puts "education" in field 3, and k = 6
    // puts "challenges" in field 9.
    for (size_t k = 0; k < 7; ++k) fields[3 + k] = Line(prefix + kFields[k], fields[3 + k]);
}

std::string Translations::SourceNewsTitle(const std::string& shown) {
    if (!m_active) return shown;
    Statement rows = m_db.Prepare("SELECT ID, Title FROM News");
    std::vector<std::pair<std::string, std::string>> items;
    while (rows.Step()) {
        // Source titles are compared across the whole table first, so an exact source title wins
        // over another item's translation that reads the same.
        if (rows.Text(1) == shown) return shown;
        items.emplace_back(rows.Text(0), rows.Text(1));
    }
    // The id must be built as in TranslateNews, or the title shown in the feed would not be found
    // again. If two items show the same title, the first one read is returned.
    for (const auto& [id, title] : items)
        if (Line(Key("News", id) + ".title", title) == shown) return title;
    return shown;
}

}  // namespace DataBank
