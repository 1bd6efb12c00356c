#pragma once
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Story.h"
#include "database/Sqlite.h"

// The story's lines as gettext catalogues, and the translators' catalogues back into the database.
namespace content {

// Every line a player of `profile` reads, in story order, each an untranslated entry whose context
// is the line's id: profile texts, then each situation's lines as the file lists them, then the
// epilogue. Member names and notes are not among them: names are how stories and saves find a
// member, and notes are never shown.
std::vector<PoEntry> StoryLines(const Profile& profile);

// The catalogue of `language` for one profile (its id, or all of them when empty).
Catalogue ExportCatalogue(const Story& story, const std::string& language, const std::string& profileId);

// One translated line as the database keeps it.
struct TranslationRow {
    std::string language, id, text;
};

// The translations in `folder` (<folder>/<language>/*.po), for the database: only entries that
// are translated and not fuzzy, of lines the story still has. Everything a translator should look
// at is reported at the catalogue's file:line: untranslated, fuzzy and obsolete entries, lines the
// story no longer has, and translations whose money figures or markup tags differ from the source.
std::vector<TranslationRow> ReadTranslations(const Story& story, const std::string& folder,
                                             Diagnostics& diagnostics);

// The checks of one catalogue against the story's lines; the rows it yields.
std::vector<TranslationRow> CheckCatalogue(const Story& story, const Catalogue& catalogue,
                                           const std::string& path, Diagnostics& diagnostics);

// The Translation rows, and the TranslationKey rows that name the prefix of every News and
// Profile row; call after AssignIds.
void WriteTranslations(DataBank::Connection& db, const Story& story, const std::vector<TranslationRow>& rows);

// The translations folder of a story folder: DIR/translations.
std::string TranslationsFolder(const std::string& storyDir);

}  // namespace content
