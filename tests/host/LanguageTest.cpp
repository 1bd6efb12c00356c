/*
 * Checks how the host layer looks up translated texts, chooses the language to start in, alters
 * texts for the pseudo languages and fills values into placeholders. The current language is
 * shared state that the lookup markers read, so a test sets it first and then compares what the
 * markers return. The fixture switches back to English after each of its tests. The choice from
 * the environment, the pseudo texts and the filling-in are called directly with their inputs,
 * without setting a language first.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "host/Translate.h"
#include "host/Utf8.h"

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR); }
    // Runs even when an ASSERT ends the test early, so Spanish or a right-to-left language does
    // not leak into the next test.
    void TearDown() override { host::SetLanguage("en"); }
    testing_support::HostFixture host;
};

TEST_F(LanguageTest, TheSpanishCatalogueAnswersAndAMissingTextFallsBackToEnglish) {
    host::SetLanguage("es");
    EXPECT_EQ(host::CurrentLanguage(), "es");
    EXPECT_EQ(_("Settings"), "Ajustes");
    EXPECT_EQ(P_("mail reply", "Send"), "Enviar");
    // The count only selects the form; {n} stays in the result for a later step to fill.
    EXPECT_EQ(N_("{n} person", "{n} people", 1), "{n} persona");
    EXPECT_EQ(N_("{n} person", "{n} people", 3), "{n} personas");
    EXPECT_EQ(_("A text no catalogue has"), "A text no catalogue has");
    // An unknown context falls back to the bare text, with no trace of the context in it.
    EXPECT_EQ(P_("no such context", "Send"), "Send");
    host::SetLanguage("en");
    EXPECT_EQ(_("Settings"), "Settings");
    EXPECT_EQ(N_("{n} person", "{n} people", 3), "{n} people");
}

TEST_F(LanguageTest, TheChoiceIsListedInItsOwnNameAndKept) {
    const auto languages = host::AvailableLanguages();
    // An ASSERT, because the next lines index the first entry.
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(languages[0].code, "en");
    EXPECT_EQ(languages[0].name, "English");
    bool spanish = false;
    for (const auto& l : languages) spanish = spanish || (l.code == "es" && l.name == "Español");
    EXPECT_TRUE(spanish);

    host::ChooseLanguage("es");
    // Reloading makes the choice come from the stored preferences, as after a restart.
    host::Prefs::Reload();
    EXPECT_EQ(host::StartingLanguage(), "es");
}

TEST_F(LanguageTest, AFirstStartTakesTheEnvironmentsLanguageWhenThereIsACatalogue) {
    const std::vector<host::LanguageChoice> available{{"en", "English"}, {"es", "Español"}};
    // In "fr:es_MX", fr has no catalogue, so es_MX is tried next and matches es, ahead of LANG.
    // LC_ALL set to C gives English although LANG asks for Spanish.
    const struct {
        std::map<std::string, std::string> env;
        const char* expected;
    } cases[] = {
        {{}, "en"},
        {{{"LANG", "es_US.UTF-8"}}, "es"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr:es_MX"}, {"LANG", "en_US.UTF-8"}}, "es"},
        {{{"LC_ALL", "C"}, {"LANG", "es_US.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "es_ES@euro"}, {"LANG", "en_GB.UTF-8"}}, "es"},
        {{{"LANG", "C.UTF-8"}}, "en"},
    };
    for (const auto& c : cases) {
        auto env = [&](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        EXPECT_EQ(host::LanguageFromEnvironment(env, available), c.expected)
            << (c.env.empty() ? "(nothing set)" : c.env.begin()->second);
    }
}

TEST_F(LanguageTest, PseudoLanguagesChangeTheWordsButKeepTagsFiguresAndPlaceholders) {
    const std::string text = "<b>Rent</b> is due: {name} owes $1,007.50 by %s";
    const std::string longer = host::Pseudo(text, "en-XA");
    for (const char* kept : {"<b>", "</b>", "{name}", "$1,007.50", "%s"})
        EXPECT_NE(longer.find(kept), std::string::npos) << kept;
    EXPECT_EQ(longer.find("Rent"), std::string::npos);
    const std::string words = "Choose the person whose phone you will hold.";
    // Whole-number arithmetic: the 44 characters here must grow to at least 44 * 13 / 10 = 57.
    EXPECT_GE(host::Utf8::Length(host::Pseudo(words, "en-XA")), host::Utf8::Length(words) * 13 / 10);

    const std::string mirrored = host::Pseudo(text, "ar-XB");
    EXPECT_EQ(mirrored.rfind("\u200F", 0), 0u);  // the paragraph starts right to left
    // The word sits between a right-to-left override and the mark that ends it, its letters still
    // in their stored order.
    EXPECT_NE(mirrored.find("\u202ERent\u202C"), std::string::npos);
    EXPECT_NE(mirrored.find("$1,007.50"), std::string::npos);

    // A code that is not a pseudo language leaves the text unchanged.
    EXPECT_EQ(host::Pseudo(text, "es"), text);
}

TEST_F(LanguageTest, PseudoLanguagesGoThroughTheMarkersAndSetTheDirection) {
    host::SetLanguage("en-XA");
    EXPECT_EQ(_("Settings"), host::Pseudo("Settings", "en-XA"));
    EXPECT_FALSE(host::IsRightToLeft());
    host::SetLanguage("ar-XB");
    EXPECT_TRUE(host::IsRightToLeft());
    host::SetLanguage("es");
    EXPECT_FALSE(host::IsRightToLeft());
}

TEST(FillIn, PutsEachValueInItsPlaceAndLeavesTheRest) {
    EXPECT_EQ(host::FillIn("De {start} a {end}", {{"start", "$5.00"}, {"end", "$9.00"}}), "De $5.00 a $9.00");
    EXPECT_EQ(host::FillIn("{n} min, {unknown} {n", {{"n", "3"}}), "3 min, {unknown} {n");
    // An inserted value is not searched for placeholders again.
    EXPECT_EQ(host::FillIn("{name}", {{"name", "{name}"}}), "{name}");
}

}  // namespace
