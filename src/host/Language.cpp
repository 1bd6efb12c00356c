#include "host/Language.h"

namespace host {
namespace {

std::string& Current() {
    static std::string language = "en";
    return language;
}

// Accented stand-ins for the plain vowels, so untranslated text stands out at a glance.
std::string_view Accented(char c) {
    switch (c) {
        case 'a': return "á";
        case 'e': return "é";
        case 'i': return "í";
        case 'o': return "ö";
        case 'u': return "ü";
        case 'A': return "Å";
        case 'E': return "É";
        case 'O': return "Ö";
        default: return {};
    }
}

}  // namespace

const std::string& CurrentLanguage() { return Current(); }

void SetLanguage(const std::string& code) { Current() = code.empty() ? "en" : code; }

bool IsRightToLeft() {
    const std::string& code = Current();
    return code == "ar-XB" || code.rfind("ar", 0) == 0 || code.rfind("he", 0) == 0 || code.rfind("fa", 0) == 0;
}

std::string Pseudo(std::string_view text, std::string_view code) {
    if (code != "en-XA" && code != "ar-XB") return std::string(text);
    std::string out;
    if (code == "ar-XB") out += "\u202E";  // right-to-left override
    size_t letters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {  // a tag goes through whole
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                out.append(text.substr(i, end - i + 1));
                i = end;
                continue;
            }
        }
        if (c == '$') {  // so does a money figure
            size_t end = i + 1;
            while (end < text.size() && (isdigit((unsigned char)text[end]) || text[end] == ',' ||
                                         (text[end] == '.' && end + 1 < text.size() &&
                                          isdigit((unsigned char)text[end + 1]))))
                ++end;
            out.append(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        std::string_view accented = code == "en-XA" ? Accented(c) : std::string_view();
        if (accented.empty())
            out += c;
        else
            out.append(accented);
        if (isalpha((unsigned char)c)) ++letters;
    }
    if (code == "en-XA" && letters > 0) out.append(" ").append(std::string((letters * 35 + 99) / 100, '~'));
    if (code == "ar-XB") out += "\u202C";
    return out;
}

}  // namespace host
