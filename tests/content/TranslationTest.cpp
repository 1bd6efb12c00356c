/*
 * Checks how a story's English lines become a translator's catalogue and come back as rows the
 * game shows. Story() widens the shared test profile, Compiled() turns it into a story with ids,
 * and Translated() exports and fills in a catalogue. The tests then write it as PO text, read it
 * back, check it against the same story and, in the round trip, build a database that
 * DataBank::Translations reads. An entry's id ties these stages together, so a change to how ids
 * are formed shows up here first. The last test runs the same reading and checking on the content
 * folder in the source tree.
 */
#include <gtest/gtest.h>

#include <map>

#include "DatabaseBuilder.h"
#include "StorySources.h"
#include "StringsExport.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "database/Translations.h"
#include "host/Storage.h"

namespace {

using namespace content_test;
using content::Catalogue;
using content::PoEntry;

// The small story with a line of money and markup, an e-mail of two paragraphs and an epilogue.
std::string Story() {
    // The block keeps its line break, so this one message becomes two entries: "Hi" is
    // p.s1.a.say.1 and the money line is p.s1.a.say.2.
    std::string p = Edit(kProfile, "        say: Hi\n",
                         "        say: |\n          Hi\n          It’s <b>$1,007.50</b>\n");
    // The blank line splits the body into p.s3.m2.body.1 "Yes." and p.s3.m2.body.2 "Ann"; the bank
    // summary "Fee" becomes p.s3.m2.bank.
    p = Edit(p, "        body: Yes.\n",
             "        body: |\n          Yes.\n\n          Ann\n        bank: {change: -5, summary: Fee}\n");
    return p + "epilogue:\n  good: [All good.]\n  bad: [Not good.]\n";
}

// The check on compile errors is an EXPECT because gtest's ASSERT macros need a function that
// returns void. After a failure the caller therefore goes on with a story that has errors.
content::CompiledStory Compiled() {
    auto compiled = content::Compile(Sources({{"p", Story()}}));
    EXPECT_FALSE(compiled.diagnostics.HasErrors()) << testing::PrintToString(Messages(compiled.diagnostics));
    content::AssignIds(compiled.story);
    return compiled;
}

// Every entry "translated" as "ES " + its source, with money and tags kept.
Catalogue Translated(const content::Story& story) {
    // Copying the whole source after "ES " carries amounts and tags over unchanged, so the checker
    // has nothing to report until a test spoils an entry on purpose.
    Catalogue c = content::ExportCatalogue(story, "es", "");
    for (PoEntry& e : c.entries) e.translation = "ES " + e.source;
    return c;
}

TEST(StringsExport, EveryLineAPlayerReadsHasItsOwnIdInStoryOrder) {
    auto compiled = Compiled();
    std::vector<std::string> ids;
    for (const PoEntry& e : content::ExportCatalogue(compiled.story, "es", "p").entries)
        ids.push_back(e.context);
    // Comparing whole vectors pins the order as well as the ids. Items that can repeat end in a
    // number counted from 1, while a title, subject or bank summary has none.
    EXPECT_EQ(ids, (std::vector<std::string>{"p.s1.a.say.1", "p.s1.a.say.2", "p.s1.b.say.1", "p.s1.c.say.1",
                                             "p.s2.title", "p.s2.text.1", "p.s3.subject", "p.s3.m1.body.1",
                                             "p.s3.m1.option.1", "p.s3.m1.option.2", "p.s3.m2.body.1",
                                             "p.s3.m2.body.2", "p.s3.m2.bank", "p.s3.m3.body.1",
                                             "p.epilogue.good.1", "p.epilogue.bad.1"}));
    const PoEntry first = content::ExportCatalogue(compiled.story, "es", "").entries.front();
    // The number is a line of the YAML text that Story() returns, so adding lines to kProfile
    // above the first message moves it.
    EXPECT_EQ(first.reference, "profiles/p.yaml:17");
    EXPECT_EQ(first.note, "Text message, Bo to Ann (s1)");
}

// Export, translate, import: every id arrives in the database, and the game reads it back.
TEST(StringsExport, ATranslatedCatalogueRoundTripsIntoTheDatabaseWithoutLosingAnId) {
    auto compiled = Compiled();
    Catalogue c = Translated(compiled.story);
    content::Diagnostics d;
    // Going through PO text, rather than passing c on directly, also tests that quotes, line
    // breaks and the curly apostrophe survive writing and reading.
    Catalogue read = content::ReadPo(content::WritePo(c), "es/p.po", d);
    std::vector<content::TranslationRow> rows = content::CheckCatalogue(compiled.story, read, "es/p.po", d);
    EXPECT_TRUE(d.All().empty()) << testing::PrintToString(Messages(d));
    // One row for each entry, 16 here. It is fatal because the rest of the test reads a database
    // built from these rows.
    ASSERT_EQ(rows.size(), c.entries.size());

    testing_support::TempDir dir;
    host::Storage::WriteAllBytes(dir.File("c.db"), content::BuildDatabase(compiled.story, rows));
    DataBank::Connection db(dir.File("c.db"));
    std::map<std::string, std::string> stored;
    DataBank::Statement all = db.Prepare("SELECT ID, Text FROM Translation WHERE Language = 'es'");
    while (all.Step()) stored[all.Text(0)] = all.Text(1);
    // Looking up a missing id in the map gives an empty string, so a lost entry fails here with
    // its id printed.
    for (const PoEntry& e : c.entries) EXPECT_EQ(stored[e.context], "ES " + e.source) << e.context;

    DataBank::Translations es(db, "es-US");  // a regional tag falls back on its language
    // A row as the Text table holds it, found by position: cell 1 is the message id, cell 4 its
    // text. Each line of cell 4 is looked up by itself, "Hi" under p.s1.a.say.1 and the next under
    // p.s1.a.say.2, and the line break is kept.
    std::vector<std::string> text = {
        "1", "p.s1.a", "False", "Bo", "Hi\nIt’s <b>$1,007.50</b>", "p.s1.b,p.s1.c", "0", "", "0", "0", ""};
    es.TranslateRow("Text", text);
    EXPECT_EQ(text[4], "ES Hi\nES It’s <b>$1,007.50</b>");
    EXPECT_EQ(text[10], "");  // no circle change stays none
    std::vector<std::string> mail = {"p.s3.m2", "1003", "True", "Bank", "Hello", "Yes.\n\nAnn", "", "End",
                                     "-5",      "Fee",  "0",    "0",    ""};
    es.TranslateRow("Mail", mail);
    EXPECT_EQ(mail[4], "ES Hello");  // the thread's subject
    // Body paragraphs are matched one by one across the blank line, which is why "ES " appears
    // twice.
    EXPECT_EQ(mail[5], "ES Yes.\n\nES Ann");
    EXPECT_EQ(mail[9], "ES Fee");
    DataBank::Statement news = db.Prepare("SELECT * FROM News");
    ASSERT_TRUE(news.Step());
    std::vector<std::string> item;
    // TranslateNews works by position, so the row is taken in the table's own column order; cell 1
    // is the title.
    for (int k = 0; k < 7; ++k) item.push_back(news.Text(k));
    es.TranslateNews(item);
    EXPECT_EQ(item[1], "ES Rain");
    EXPECT_EQ(es.SourceNewsTitle("ES Rain"), "Rain");  // items are marked shown by their English title
    std::vector<std::string> profile = {"1", "Red", "", "", "", "", "", "", "", "", "Ann"};
    es.TranslateProfile(profile);
    // The catalogue has no entry for the profile's name, so it must come through unchanged.
    EXPECT_EQ(profile[10], "Ann");

    // A line nobody translated shows its English; English itself reads nothing.
    db.Exec("DELETE FROM Translation WHERE ID = 'p.s1.a.say.2'");
    // A new object is made so that the result cannot depend on what es read before the row was
    // deleted.
    DataBank::Translations again(db, "es");
    // The first pass overwrote this cell with Spanish, so the English is put back before it is
    // translated again.
    text[4] = "Hi\nIt’s <b>$1,007.50</b>";
    again.TranslateRow("Text", text);
    // The fallback works line by line: say.1 still has its row and changes, say.2 has lost its row
    // and stays English.
    EXPECT_EQ(text[4], "ES Hi\nIt’s <b>$1,007.50</b>");
    DataBank::Translations english(db, "en");
    EXPECT_EQ(english.Line("p.s1.a.say.1", "Hi"), "Hi");
}

// What check tells a translator, at the catalogue's own file:line.
TEST(StringsExport, CheckReportsWhatATranslatorShouldLookAtWithTheEntrysPlace) {
    auto compiled = Compiled();
    Catalogue c = Translated(compiled.story);
    // Returns a reference into c.entries so the edits below change the catalogue itself. Use it at
    // once and do not keep it, since the later push_back calls may move the entries. For an
    // unknown id it records a failure and hands back the first entry, so there is still something
    // to refer to.
    auto at = [&](const std::string& id) -> PoEntry& {
        for (PoEntry& e : c.entries)
            if (e.context == id) return e;
        ADD_FAILURE() << "no entry " << id;
        return c.entries.front();
    };
    at("p.s1.a.say.1").translation = "";
    // Two digits change places, 1,007.50 to 1,070.50, the kind of slip the amount check has to
    // catch.
    at("p.s1.a.say.2").translation = "ES It’s <b>$1,070.50</b>";
    at("p.s1.b.say.1").translation = "ES <i>Yes</i>";
    at("p.s1.c.say.1").fuzzy = true;
    at("p.s3.m1.option.1").translation = "Sí, claro";
    // Changes the English stored in the catalogue, not the story, so the entry looks like one
    // exported before the title was reworded.
    at("p.s2.title").source = "Snow";
    PoEntry gone;
    gone.context = "p.s1.z.say.1";
    gone.source = "Bye";
    gone.translation = "Adiós";
    c.entries.push_back(gone);
    // The same entry is added a second time under another id and marked obsolete, because the
    // checker words the two cases differently.
    gone.context = "p.s1.y.say.1";
    gone.obsolete = true;
    c.entries.push_back(gone);

    content::Diagnostics d;
    Catalogue read = content::ReadPo(content::WritePo(c), "es/p.po", d);
    std::vector<content::TranslationRow> rows = content::CheckCatalogue(compiled.story, read, "es/p.po", d);
    std::vector<std::string> messages;
    for (const content::Diagnostic& item : d.All())
        messages.push_back(std::to_string(item.loc.line) + " " + item.message);
    // Takes the line number from the catalogue as read back, so the expected messages do not
    // depend on how WritePo lays out the file. An id lost on the way gives "? ", which matches no
    // real message.
    auto line = [&](const std::string& id) {
        for (const PoEntry& e : read.entries)
            if (e.context == id) return std::to_string(e.line) + " ";
        return std::string("? ");
    };
    // Exact equality also shows that the untouched entries bring no message, and that messages
    // follow the order of the catalogue.
    EXPECT_EQ(
        messages,
        (std::vector<std::string>{
            line("p.s1.a.say.1") + "untranslated: 'p.s1.a.say.1' shows in English",
            line("p.s1.a.say.2") + "the translation of 'p.s1.a.say.2' has the amounts $1,070.50 where the "
                                   "English has $1,007.50",
            line("p.s1.b.say.1") + "the translation of 'p.s1.b.say.1' has the tags <i> </i> where the "
                                   "English has none",
            line("p.s1.c.say.1") + "fuzzy: the English of 'p.s1.c.say.1' changed since it was translated; "
                                   "review it and clear the fuzzy mark",
            line("p.s2.title") + "the English of 'p.s2.title' changed since this catalogue was made: "
                                 "export again and review the line",
            line("p.s3.m1.option.1") + "a reply button's label cannot contain a comma: 'p.s3.m1.option.1' "
                                       "shows in English",
            line("p.s1.z.say.1") + "the story has no line 'p.s1.z.say.1': export the catalogue again to "
                                   "update it",
            line("p.s1.y.say.1") + "obsolete: the line 'p.s1.y.say.1' is gone from the story; delete the "
                                   "entry",
        }));
    // A changed figure or tag is still shown (the translator may mean it); the rest fall back.
    std::set<std::string> imported;
    for (const auto& row : rows) imported.insert(row.id);
    EXPECT_TRUE(imported.count("p.s1.a.say.2"));
    EXPECT_FALSE(imported.count("p.s1.a.say.1") || imported.count("p.s1.c.say.1") ||
                 imported.count("p.s2.title") || imported.count("p.s3.m1.option.1") ||
                 imported.count("p.s1.z.say.1"));
}

}  // namespace

namespace {

// The shipped catalogues are whole and clean: every line of the lives they translate, none fuzzy,
// obsolete or changing a figure or a tag.
TEST(ShippedTranslations, AreCompleteAndClean) {
    const std::string dir = std::string(KEELSTONE_SOURCE_DIR) + "/content";
    // Remarks from reading the stories go here and are kept apart from d, so that the check below
    // judges the catalogues alone.
    content::Diagnostics reading;
    content::SourceSet sources =
        content::ReadSourceFolder(dir, std::string(KEELSTONE_SOURCE_DIR) + "/assets/news_pic", reading);
    content::CompiledStory compiled = content::Compile(sources);
    content::Diagnostics d;
    std::vector<content::TranslationRow> rows =
        content::ReadTranslations(compiled.story, content::TranslationsFolder(dir), d);
    EXPECT_EQ(Messages(d), std::vector<std::string>{});
    std::set<std::string> ids;
    // The language is part of the key, since the same line id can occur once per language.
    for (const auto& row : rows) ids.insert(row.language + " " + row.id);
    // Only lives named here must be complete, so a newly translated life has to be added to this
    // list to be covered.
    for (const char* life : {"dalia", "samira"}) {
        SCOPED_TRACE(life);
        std::vector<PoEntry> lines = content::StoryLines(*content::FindProfile(compiled.story, life));
        // Without this, a life with no lines would pass the loop below without checking anything.
        ASSERT_FALSE(lines.empty());
        for (const PoEntry& e : lines) EXPECT_TRUE(ids.count("es " + e.context)) << e.context;
    }
}

}  // namespace
