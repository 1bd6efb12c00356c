/*
 * Keeps one current language tag for the process and translates interface text into it.
 * SetLanguage stores the tag and switches the catalogue: gettext on the desktop, a catalogue read
 * by the game itself in the browser. The Translate functions look a string up there and then pass
 * the result through Localised, which reshapes it when the tag is a pseudo-language. At start,
 * StartingLanguage picks a tag from the preferences or the environment but does not apply it;
 * SetLanguage must follow. FillIn comes after translation, since catalogue entries and the
 * pseudo-languages both keep the placeholders in place.
 */
#include "host/Language.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "host/Prefs.h"
#include "host/Storage.h"
#include "host/Utf8.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "host/Log.h"
#include "host/MoCatalogue.h"
#else
#include <libintl.h>
#endif

namespace host {
namespace {

constexpr const char* kPrefKey = "Language";

// The tag is always written with hyphens when it comes from AvailableLanguages; underscores appear
// only in folder names and in LANGUAGE.
std::string& Current() {
    static std::string code = "en";
    return code;
}

bool IsPseudo(std::string_view code) { return code == "en-XA" || code == "ar-XB"; }

// Cuts at the first separator of either spelling, so "es_US.UTF-8" and "es-MX" both give "es"; a
// tag without one comes back whole.
std::string Primary(std::string_view code) {
    const size_t cut = code.find_first_of("-_.@");
    return std::string(code.substr(0, cut));
}

#ifndef __EMSCRIPTEN__
constexpr const char* kDomain = "keelstone";

// gettext reads LANGUAGE only when the messages locale is not plain "C"; C.UTF-8 keeps every
// other behaviour of the C locale and lets it.
void PrepareCatalogue() {
    // The locale and the domain folder are set up once, on the first switch, so LocaleFolder is
    // not consulted again by later switches here.
    static bool done = false;
    if (done) return;
    done = true;
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    if (current == nullptr || std::string_view(current) == "C" || std::string_view(current) == "POSIX") {
        if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) std::setlocale(LC_MESSAGES, "C.utf8");
    }
    bindtextdomain(kDomain, LocaleFolder().c_str());
    // Without this gettext converts translations to the character set of the locale, which need
    // not be UTF-8.
    bind_textdomain_codeset(kDomain, "UTF-8");
}

// The catalogue for `code`; a pseudo-language reads the English source.
void SwitchCatalogue(const std::string& code) {
    PrepareCatalogue();
    std::string lookup = IsPseudo(code) ? "en" : code;
    std::replace(lookup.begin(), lookup.end(), '-', '_');
    // Overwrites the player's own LANGUAGE for this process. LanguageFromEnvironment therefore
    // sees the original list only if it runs before the first SetLanguage.
    setenv("LANGUAGE", lookup.c_str(), 1);
    // Naming the domain again drops gettext's cache of earlier lookups.
    textdomain(kDomain);
}

const char* Lookup(const char* text) { return dgettext(kDomain, text); }
const char* LookupPlural(const char* one, const char* many, long n) {
    // The plural rule takes an unsigned count, so -3 picks the same form as 3.
    return dngettext(kDomain, one, many, static_cast<unsigned long>(n < 0 ? -n : n));
}
#else
// The browser has no libintl: the game reads the compiled catalogue itself.
MoCatalogue& Catalogue() {
    static MoCatalogue catalogue;
    return catalogue;
}

void SwitchCatalogue(const std::string& code) {
    // Empties the old catalogue first, so a failed load falls back to English rather than staying
    // in the previous language.
    Catalogue() = {};
    if (code == "en" || IsPseudo(code)) return;
    std::string folder = code;
    std::replace(folder.begin(), folder.end(), '-', '_');
    const std::filesystem::path locale(LocaleFolder());
    std::filesystem::path file = locale / folder / "LC_MESSAGES" / "keelstone.mo";
    std::error_code ec;
    // A regional tag falls back to its primary language: "es-MX" tries es_MX, then es.
    if (!std::filesystem::exists(file, ec)) file = locale / Primary(code) / "LC_MESSAGES" / "keelstone.mo";
    std::string error;
    if (auto loaded = MoCatalogue::Load(file.string(), error))
        Catalogue() = std::move(*loaded);
    else
        Log::Warning("The " + code +
                     " catalogue could not be read, so the interface stays English: " + error);
}

const char* Lookup(const char* text) {
    const char* found = Catalogue().Find(text);
    return found ? found : text;
}
const char* LookupPlural(const char* one, const char* many, long n) {
    return Catalogue().FindPlural(one, many, static_cast<unsigned long>(n < 0 ? -n : n));
}

// clang-format off
// The browser's preferred languages, "es-US:es:en", into `out` (which holds `size` bytes).
EM_JS(void, keelstone_browser_languages, (char* out, int size), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(list.join(":"), out, size);
});
// clang-format on

// What a first start in the page reads for its language: the browser's, in LANGUAGE's place.
std::string PageEnvironment(const char* name) {
    // Every other variable reads as unset, so LanguageFromEnvironment relies on the browser's list
    // alone.
    if (std::string_view(name) != "LANGUAGE") return "";
    char list[512] = {};
    keelstone_browser_languages(list, sizeof list);
    return list;
}
#endif

// Runs on the looked-up text, never before the lookup, because accented or mirrored text would no
// longer match a catalogue key.
std::string Localised(const char* text) {
    const std::string& code = Current();
    return IsPseudo(code) ? Pseudo(text, code) : std::string(text);
}

// Accented look-alikes of the ASCII letters, for en-XA.
const char* Accented(char c) {
    static const char* lower[26] = {"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ļ", "ɱ",
                                    "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};
    static const char* upper[26] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
                                    "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    // Digits, punctuation and the bytes of multi-byte characters have no look-alike; Lengthen
    // copies them as they are.
    return nullptr;
}

bool IsVowel(char c) { return std::string_view("aeiouAEIOU").find(c) != std::string_view::npos; }

// The spans a pseudo-language leaves alone: rich-text tags, {placeholders}, %d / %s, and from a
// '$' the money figure that follows.
size_t KeptSpanEnd(std::string_view text, size_t i) {
    const char c = text[i];
    if (c == '<' || c == '{') {
        const size_t close = text.find(c == '<' ? '>' : '}', i);
        // An unclosed bracket counts as ordinary text instead of swallowing the rest of the
        // string.
        return close == std::string_view::npos ? i : close + 1;
    }
    if (c == '%' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1])))
        return i + 2;
    if (c == '$') {
        size_t end = i + 1;
        // A comma or point belongs to the figure only when a digit follows: in "$1,007.50." the
        // last point stays outside the span.
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                     ((text[end] == ',' || text[end] == '.') && end + 1 < text.size() &&
                                      std::isdigit(static_cast<unsigned char>(text[end + 1])))))
            ++end;
        return end;
    }
    return i;
}

// en-XA: every letter accented and every vowel said twice, which makes English about a third
// longer, as the languages that run longest do.
std::string Lengthen(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        const size_t kept = KeptSpanEnd(text, i);
        if (kept > i) {
            out.append(text.substr(i, kept - i));
            i = kept;
            continue;
        }
        const char c = text[i];
        if (const char* accented = Accented(c)) {
            out += accented;
            if (IsVowel(c)) out += accented;
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

// ar-XB: each word written right to left (inside a right-to-left override) in a paragraph that
// starts right to left, so the layout meets what Arabic or Hebrew bring.
std::string Mirror(std::string_view text) {
    constexpr std::string_view kRlm = "\u200F", kRlo = "\u202E", kPdf = "\u202C";
    std::string out(kRlm);
    bool inWord = false;
    for (size_t i = 0; i < text.size();) {
        const size_t kept = KeptSpanEnd(text, i);
        const bool letter = kept == i && std::isalpha(static_cast<unsigned char>(text[i]));
        // The override opens at the first letter of a run and closes before anything else, so
        // tags, placeholders and figures land outside it and keep their order. "Pay $5" wraps only
        // "Pay".
        if (letter != inWord) {
            out += letter ? kRlo : kPdf;
            inWord = letter;
        }
        if (kept > i) {
            out.append(text.substr(i, kept - i));
            i = kept;
        } else {
            out += text[i++];
        }
    }
    // Text that ends in a letter leaves the override open; close it so it cannot reverse whatever
    // is appended later.
    if (inWord) out += kPdf;
    return out;
}

#ifndef __EMSCRIPTEN__
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
#endif

}  // namespace

const std::string& CurrentLanguage() { return Current(); }

void SetLanguage(const std::string& code) {
    Current() = code.empty() ? "en" : code;
    SwitchCatalogue(Current());
}

bool IsRightToLeft() {
    static const char* rtl[] = {"ar", "he", "fa", "ur", "ps", "yi", "dv", "ckb"};
    // Only the primary part is compared, so "ar-EG" and the pseudo-language "ar-XB" count too.
    const std::string primary = Primary(Current());
    return std::any_of(std::begin(rtl), std::end(rtl), [&](const char* p) { return primary == p; });
}

std::string Pseudo(std::string_view text, std::string_view code) {
    if (code == "en-XA") return Lengthen(text);
    if (code == "ar-XB") return Mirror(text);
    return std::string(text);
}

std::string LocaleFolder() {
    const std::filesystem::path assets(Storage::AppDataPath());
    const std::filesystem::path beside = assets / "locale";
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    // With assets in /usr/share/keelstone this gives /usr/share/locale.
    return (assets.parent_path() / "locale").string();
}

std::string LanguageName(std::string_view code) {
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},  {"es", "Español"}, {"en-XA", "Ëñĝļîšĥ (pseudo)"}, {"ar-XB", "ar-XB (pseudo)"},
        {"fr", "Français"}, {"de", "Deutsch"}, {"pt", "Português"},           {"ar", "العربية"}};
    // Matches the whole tag only, so "es-MX" is shown as its tag and not as "Español".
    for (const auto& [c, n] : names)
        if (code == c) return n;
    return std::string(code);
}

std::vector<LanguageChoice> AvailableLanguages() {
    std::vector<LanguageChoice> out{{"en", LanguageName("en")}};
    std::error_code ec;
    std::vector<std::string> codes;
    // With an error code a folder that cannot be opened gives an empty loop, which leaves English
    // as the one choice.
    for (const auto& entry : std::filesystem::directory_iterator(LocaleFolder(), ec)) {
        if (std::filesystem::is_regular_file(entry.path() / "LC_MESSAGES" / "keelstone.mo", ec)) {
            std::string code = entry.path().filename().string();
            std::replace(code.begin(), code.end(), '_', '-');
            if (code != "en") codes.push_back(code);
        }
    }
    // Directory order is unspecified; sorting keeps the list the same from run to run.
    std::sort(codes.begin(), codes.end());
    for (const auto& c : codes) out.push_back({c, LanguageName(c)});
    return out;
}

bool IsKnownLanguage(const std::string& code) {
    if (IsPseudo(code)) return true;
    const auto languages = AvailableLanguages();
    return std::any_of(languages.begin(), languages.end(),
                       [&](const LanguageChoice& l) { return l.code == code; });
}

std::string KnownLanguageList() {
    std::string list;
    for (const auto& l : AvailableLanguages()) list += l.code + ", ";
    // The pseudo-languages always follow, so the trailing comma of the loop is never left hanging.
    return list + "en-XA, ar-XB";
}

std::string LanguageFromEnvironment(const EnvLookup& env, const std::vector<LanguageChoice>& available) {
    // Tries the full tag over the whole list before the primary one, so "es_US.UTF-8" takes
    // "es-US" when there is one and "es" otherwise. An empty result means no match.
    auto match = [&](std::string_view tag) -> std::string {
        std::string code(tag.substr(0, tag.find_first_of(".@")));
        std::replace(code.begin(), code.end(), '_', '-');
        for (const auto& a : available)
            if (a.code == code) return a.code;
        for (const auto& a : available)
            if (a.code == Primary(code)) return a.code;
        return "";
    };
    std::vector<std::string> wanted;
    const std::string languageList = env("LANGUAGE");
    for (size_t start = 0; start < languageList.size();) {
        // The last entry has no colon after it, so its end is clamped to the length of the list.
        const size_t colon = std::min(languageList.find(':', start), languageList.size());
        wanted.push_back(languageList.substr(start, colon - start));
        start = colon + 1;
    }
    // The first of these that is set is the messages locale; "C" and "POSIX" mean English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = env(name);
        if (!v.empty()) {
            wanted.push_back(v);
            break;
        }
    }
    for (const auto& w : wanted) {
        // Skipped entries do not end the search. With LANGUAGE "fr::es" and no French catalogue,
        // the empty entry is passed over and "es" wins.
        if (w.empty() || w == "C" || w == "POSIX" || w.rfind("C.", 0) == 0) continue;
        if (std::string found = match(w); !found.empty()) return found;
    }
    return "en";
}

std::string StartingLanguage() {
    std::string kept = Prefs::GetString(kPrefKey);
    // A kept tag is returned without checking that its catalogue still exists.
    if (!kept.empty()) return kept;
#ifdef __EMSCRIPTEN__
    return LanguageFromEnvironment(PageEnvironment, AvailableLanguages());
#else
    return LanguageFromEnvironment(Env, AvailableLanguages());
#endif
}

void ChooseLanguage(const std::string& code) {
    SetLanguage(code);
    // Saves the tag as SetLanguage stored it: an empty code is kept as "en", since an empty
    // preference would read as no choice made. SetLanguage alone changes the language without
    // remembering it.
    Prefs::SetString(kPrefKey, CurrentLanguage());
}

std::string FillIn(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    out.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size();) {
        bool filled = false;
        if (text[i] == '{') {
            for (const auto& [key, value] : values) {
                // In "Pay {who} now" the brace is at 4, the key matches at 5 and the closing brace
                // is at 8, so reading resumes at 9. The length test comes before the closing brace
                // is read, for text that ends right after the key.
                if (text.compare(i + 1, key.size(), key) == 0 && i + 1 + key.size() < text.size() &&
                    text[i + 1 + key.size()] == '}') {
                    // The value goes straight to the output and is not scanned again, so braces
                    // inside a name stay as they are. A placeholder with no matching key is copied
                    // unchanged.
                    out += value;
                    i += key.size() + 2;
                    filled = true;
                    break;
                }
            }
        }
        if (!filled) out += text[i++];
    }
    return out;
}

std::string Translate(const char* text) { return Localised(Lookup(text)); }
std::string Translate(const std::string& text) { return Translate(text.c_str()); }

std::string TranslateInContext(const char* context, const char* text) {
    // gettext keeps a context as "context\4text"; a miss gives the key back.
    const std::string key = std::string(context) + '\004' + text;
    const char* found = Lookup(key.c_str());
    // A miss can return the same pointer or an equal string; both are caught, or the player would
    // see the context in front of the text.
    return Localised(found == key.c_str() || key == found ? text : found);
}

// Only chooses the form; any placeholder for the number is still in the result for the caller to
// fill.
std::string TranslatePlural(const char* one, const char* many, long n) {
    return Localised(LookupPlural(one, many, n));
}

}  // namespace host
