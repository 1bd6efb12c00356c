#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/Sqlite.h"

namespace DataBank {

// Story lines in the player's language. The database keeps the English source in its content
// tables and the translations beside them in Translation (Language, ID, Text), keyed by the line's
// catalogue id; a line without a translation shows its source. Under a pseudo-language the source
// is pseudo-localised instead. For English nothing is read at all.
//
// Ids: a text node's line k is "<node>.say.<k>", an e-mail's "<node>.subject" (or the thread's
// "<profile>.<situation>.subject"), "<node>.body.<k>" per paragraph and "<node>.option.<k>"; a
// node's bank summary and circle message are "<node>.bank" and "<node>.circle". News, profiles and
// epilogues are keyed through TranslationKey, which names the prefix of a News or Profile row.
class Translations {
public:
    explicit Translations(Connection& db);  // in host::CurrentLanguage()
    Translations(Connection& db, std::string language);
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // False when every line shows as written.
    bool Active() const { return m_active; }

    // Line `id` in the language, else `source`.
    std::string Line(const std::string& id, const std::string& source);
    // A text of paragraphs (split at blank lines), paragraph k being line "<prefix>.<k>".
    std::string Paragraphs(const std::string& prefix, const std::string& source);
    // A list of lines with `by` between them (a text node's lines, an e-mail's options), item k
    // being line "<prefix>.<k>".
    std::string Items(const std::string& text, char by, const std::string& prefix);
    // The catalogue prefix of a "News" or "Profile" row ("dalia.rent_news", "dalia"); empty when
    // the database does not know it.
    std::string Key(const char* table, const std::string& rowId);

    // A row of "Text", "Mail" or "News" (every column as text, in order) with the columns a player
    // reads put into the language. Ids, names and amounts stay.
    void TranslateRow(const std::string& table, std::vector<std::string>& row);
    // A News row read back for the feed (every column, in order).
    void TranslateNews(std::vector<std::string>& row);
    // A profile as the profile list reads it (ID, Color, Age, Education … Challenges, Name).
    void TranslateProfile(std::vector<std::string>& fields);
    // The source title of the news item shown as `shown`: items are marked shown by their title.
    std::string SourceNewsTitle(const std::string& shown);

private:
    bool HasTable(const char* table);
    std::optional<std::string> Translated(const std::string& id);  // in the language or its base
    std::optional<std::string> Find(const std::string& language, const std::string& id);

    Connection& m_db;
    std::string m_language, m_base;  // "es-MX" falls back on "es"
    bool m_active = false, m_hasTranslations = false, m_hasKeys = false;
    std::optional<Statement> m_find, m_key;
};

// A text's paragraphs, split at blank lines, and joined back.
std::vector<std::string> SplitParagraphs(std::string_view text);
std::string JoinParagraphs(const std::vector<std::string>& paragraphs);

}  // namespace DataBank
