/*
 * Checks the reader of compiled gettext catalogues against files made by the real msgfmt. Small
 * .po texts go to a temp folder, are compiled there, and come back as bytes for
 * MoCatalogue::Parse, whose lookups are then compared with the known translations. Damaged copies
 * of such bytes must be refused with a telling reason. The Spanish catalogue among the assets must
 * answer just as the translation calls do, for which the last test switches the language and then
 * puts English back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "host/MoCatalogue.h"
#include "host/Storage.h"
#include "host/Translate.h"

namespace {

using host::MoCatalogue;

// A catalogue compiled by msgfmt from `po` (whose header carries `pluralForms`) in the given byte order.
std::string Compile(const testing_support::TempDir& dir, const std::string& pluralForms,
                    const std::string& endianness = "little") {
    // The .mo is named after its byte order, so both orders can stand in one folder. A second call
    // with the same order writes over the first file, which does no harm because the bytes are
    // returned and not the path.
    const std::string po = dir.File("test.po"), mo = dir.File("test-" + endianness + ".mo");
    host::Storage::WriteAllText(po,
                                "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                "\"Plural-Forms: " +
                                    pluralForms +
                                    "\\n\"\n\n"
                                    "msgid \"Settings\"\nmsgstr \"Ajustes\"\n\n"
                                    "msgctxt \"button\"\nmsgid \"Back\"\nmsgstr \"Volver\"\n\n"
                                    "msgid \"{n} message\"\nmsgid_plural \"{n} messages\"\n"
                                    "msgstr[0] \"{n} mensaje\"\nmsgstr[1] \"{n} mensajes\"\n\n"
                                    "#, fuzzy\nmsgid \"Mail\"\nmsgstr \"Correo\"\n\n"
                                    "msgid \"Untranslated\"\nmsgstr \"\"\n");
    const std::string command =
        std::string(KEELSTONE_MSGFMT) + " --endianness=" + endianness + " -o '" + mo + "' '" + po + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return host::Storage::ReadAllText(mo);
}

// gtest's ASSERT macros need a function that returns void, so a failed parse is recorded with
// EXPECT and an empty catalogue is returned, which lets the caller's own checks go on.
MoCatalogue Parsed(const std::string& bytes) {
    std::string error;
    auto catalogue = MoCatalogue::Parse(bytes, error);
    EXPECT_TRUE(catalogue) << error;
    return catalogue ? std::move(*catalogue) : MoCatalogue{};
}

TEST(MoCatalogueTest, ReadsTextsContextsAndPluralsInEitherByteOrder) {
    testing_support::TempDir dir;
    for (const char* order : {"little", "big"}) {
        SCOPED_TRACE(order);
        const MoCatalogue c = Parsed(Compile(dir, "nplurals=2; plural=(n != 1);", order));
        EXPECT_STREQ(c.Find("Settings"), "Ajustes");
        // A text with a context is keyed as context, byte 4, text. The octal escape ends after
        // three digits; written as \x04 it would take the "Bac" of "Back" for more hex digits.
        EXPECT_STREQ(c.Find("button\004Back"), "Volver");
        EXPECT_EQ(c.Find("Back"), nullptr);  // only in its context
        EXPECT_STREQ(c.FindPlural("{n} message", "{n} messages", 1), "{n} mensaje");
        // The formula n != 1 gives 1 for both 0 and 7, which picks msgstr[1]; n = 1 gives 0 and
        // picks msgstr[0].
        EXPECT_STREQ(c.FindPlural("{n} message", "{n} messages", 0), "{n} mensajes");
        EXPECT_STREQ(c.FindPlural("{n} message", "{n} messages", 7), "{n} mensajes");
        // For a text it lacks, FindPlural hands back the caller's own English form for that count,
        // where Find answers null.
        EXPECT_STREQ(c.FindPlural("{n} day", "{n} days", 1), "{n} day");
        EXPECT_STREQ(c.FindPlural("{n} day", "{n} days", 2), "{n} days");
        // msgfmt leaves out fuzzy and empty translations; the header is no text's translation.
        EXPECT_EQ(c.Find("Mail"), nullptr);
        EXPECT_EQ(c.Find("Untranslated"), nullptr);
        EXPECT_EQ(c.Find(""), nullptr);
    }
}

TEST(MoCatalogueTest, PluralFormsFollowTheHeaderAndAnUnknownFormulaFallsBackToEnglishWithANote) {
    struct Case {
        const char* header;
        MoCatalogue::PluralRule rule;
        const char* forZero;
        bool noted;
    };
    // Zero tells the rules apart: n != 1 gives index 1 ("mensajes"), n > 1 gives 0 ("mensaje"),
    // and a constant 0 gives 0. The last formula would give 2 for zero, but as it is not
    // recognised, n != 1 stands in for it and gives index 1.
    const Case cases[] = {
        {"nplurals=2; plural=n != 1;", MoCatalogue::PluralRule::NotOne, "{n} mensajes", false},
        {"nplurals=2; plural=(n > 1);", MoCatalogue::PluralRule::MoreThanOne, "{n} mensaje", false},
        {"nplurals=1; plural=0;", MoCatalogue::PluralRule::Never, "{n} mensaje", false},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 ? 1 : 2);", MoCatalogue::PluralRule::NotOne,
         "{n} mensajes", true},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Made anew in each round and before the parse, so a note counts for the header that
        // caused it and for no other.
        testing_support::LogCapture log;
        const MoCatalogue catalogue = Parsed(Compile(dir, c.header));
        EXPECT_EQ(catalogue.Rule(), c.rule);
        EXPECT_STREQ(catalogue.FindPlural("{n} message", "{n} messages", 0), c.forZero);
        EXPECT_EQ(log.Contains("plurals follow English"), c.noted);
    }
}

TEST(MoCatalogueTest, WhatIsNotACatalogueIsRefusedWithTheReason) {
    testing_support::TempDir dir;
    const std::string good = Compile(dir, "nplurals=2; plural=(n != 1);");
    struct Case {
        std::string bytes;
        const char* reason;
    };
    std::string newRevision = good;
    newRevision[6] = 2;  // the major revision, in the little-endian word at 4
    // Each case gets one step further: no magic number at all, then 10 bytes, too few for the
    // 28-byte header, then 64 bytes, which hold the header but not all that its offsets point to,
    // and last a whole file of another revision.
    const Case cases[] = {
        {"msgid \"Settings\"\n", "not a compiled gettext catalogue"},
        {good.substr(0, 10), "cut short"},
        {good.substr(0, 64), "outside the file"},
        {newRevision, "revision 2 is unknown"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MoCatalogue::Parse(c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(MoCatalogue::Load(dir.File("missing.mo"), error));
    EXPECT_NE(error.find("missing.mo"), std::string::npos) << error;
}

// The page reads the shipped catalogue with this reader where the desktop asks gettext: both answer alike.
TEST(MoCatalogueTest, TheShippedSpanishCatalogueReadsAsGettextReadsIt) {
    testing_support::HostFixture fixture;
    host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    std::string error;
    const auto catalogue = MoCatalogue::Load(host::LocaleFolder() + "/es/LC_MESSAGES/keelstone.mo", error);
    // Stands before SetLanguage so that a failed load leaves the test without having changed the
    // language for those that follow.
    ASSERT_TRUE(catalogue) << error;
    host::SetLanguage("es");
    EXPECT_EQ(catalogue->Find("Settings"), _("Settings"));
    EXPECT_EQ(catalogue->Find("mail reply\004Send"), P_("mail reply", "Send"));
    for (long n : {0L, 1L, 2L})
        EXPECT_EQ(catalogue->FindPlural("{n} person", "{n} people", n), N_("{n} person", "{n} people", n));
    host::SetLanguage("en");
}

}  // namespace
