#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// The player's language as a tag ("en", "es", "en-XA", "ar-XB"), chosen by Settings › Language,
// on first start from LANGUAGE / LC_MESSAGES, or by --lang CODE.
const std::string& CurrentLanguage();
void SetLanguage(const std::string& code);  // also switches the gettext catalogue
bool IsRightToLeft();                       // for the current language
// The pseudo-languages: "en-XA" makes text ~35 % longer and accented, "ar-XB" right-to-left;
// any other code returns the text unchanged. Keeps rich-text tags (<bold>…<end>) and money
// figures ($1,007.50) intact.
std::string Pseudo(std::string_view text, std::string_view code);

// A language the player can pick: its tag and its name in itself ("Español").
struct LanguageChoice {
    std::string code;
    std::string name;
};
// English and every language with a compiled catalogue, English first, then by tag.
std::vector<LanguageChoice> AvailableLanguages();
// Whether `code` is one of AvailableLanguages() or a pseudo-language, and all of them as "en, es, …".
bool IsKnownLanguage(const std::string& code);
std::string KnownLanguageList();
// The name of a language in itself; the tag itself for one we have no name for.
std::string LanguageName(std::string_view code);
// The folder holding LANG/LC_MESSAGES/keelstone.mo: "locale" in the assets folder (a build
// tree), else the installed share/locale beside it.
std::string LocaleFolder();

// The language a first start takes: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG,
// that has a catalogue (or is English); "en" when none does. "es_US.UTF-8" matches "es".
using EnvLookup = std::function<std::string(const char* name)>;
std::string LanguageFromEnvironment(const EnvLookup& env, const std::vector<LanguageChoice>& available);
// The language kept in the preferences, else the environment's; what the game starts in.
std::string StartingLanguage();
// Sets and remembers the player's choice.
void ChooseLanguage(const std::string& code);

// Looks text up in the current catalogue (then pseudo-localises it under a pseudo code).
std::string Translate(const char* text);
std::string Translate(const std::string& text);
std::string TranslateInContext(const char* context, const char* text);
std::string TranslatePlural(const char* one, const char* many, long n);

// `text` with each "{key}" replaced by its value, so the words around a name or a figure stay one
// sentence that a translator can put in their own order.
std::string FillIn(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace host
