#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"

// A gettext catalogue (.po) of story lines: what translators' tools read and write. Only what the
// stories need: one context per entry, no plurals.
namespace content {

struct PoEntry {
    std::string context;            // msgctxt: the line's stable id
    std::string source;             // msgid: the English line
    std::string translation;        // msgstr: empty while untranslated
    std::string note;               // #. who says it and where, for the translator
    std::string reference;          // #: file:line of the source
    std::string translatorComment;  // "# " lines, the translator's own; kept across exports
    std::string previousSource;     // #| msgid: the source a fuzzy translation was made from
    bool fuzzy = false;
    bool obsolete = false;  // #~: its line is gone from the story; kept so no work is lost
    int line = 0;           // where the entry starts in the file it was read from
};

struct Catalogue {
    std::string language;  // from the header's "Language:"
    std::vector<PoEntry> entries;
};

// The whole file: a header naming the language and its plural forms, then the entries in order.
// The same catalogue always gives the same bytes.
std::string WritePo(const Catalogue& catalogue);

// Reads a .po file; problems of form are reported at `path`:line.
Catalogue ReadPo(std::string_view text, const std::string& path, Diagnostics& diagnostics);

// The fresh export with the work of `old` kept, as msgmerge does: a translation whose source is
// unchanged stays as it was; one whose source changed stays but is marked fuzzy, with the old
// source beside it; translated entries whose line is gone follow as obsolete ones.
Catalogue Merge(Catalogue fresh, const Catalogue& old);

// "nplurals=2; plural=(n != 1);" for the languages we know, the Germanic rule otherwise.
std::string PluralForms(std::string_view language);

}  // namespace content
