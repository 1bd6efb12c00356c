/*
 * Turns the bytes of a compiled gettext file into a map from original text to translation and
 * answers lookups from it. Load reads the file and hands it to Parse, which checks the header,
 * walks the two string tables side by side and copies each pair, so the input bytes are not needed
 * afterwards. The entry with the empty original carries the header text, whose formula sets the
 * plural rule FindPlural uses. Lookups can return pointers into the catalogue's own strings, so
 * such a result must not outlive it.
 */
#include "host/MoCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "host/Log.h"
#include "host/Storage.h"

namespace host {
namespace {

constexpr uint32_t kMagic = 0x950412de;

// Reads the catalogue's 32-bit words in the byte order its magic number shows.
struct Words {
    std::string_view bytes;
    bool bigEndian = false;

    // Checking the offset first keeps the subtraction from wrapping: in a 10-byte file, offset 6
    // leaves exactly 4 bytes and is read, offset 7 gives nothing.
    std::optional<uint32_t> At(size_t offset) const {
        if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = static_cast<uint8_t>(bytes[offset + (bigEndian ? i : 3 - i)]);
            v = (v << 8) | b;
        }
        return v;
    }
    // The string a table entry (length, offset) at `entry` names.
    std::optional<std::string_view> String(size_t entry) const {
        const auto length = At(entry), offset = At(entry + 4);
        if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset < *length)
            return std::nullopt;
        return bytes.substr(*offset, *length);
    }
};

// The header's "Plural-Forms: nplurals=2; plural=(n != 1);" formula, spaces taken out.
std::string PluralFormula(std::string_view header) {
    const size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos) return "";
    // "nplurals=" cannot match here, as an s follows its "plural"; the search lands on the formula
    // itself.
    const size_t start = header.find("plural=", line + 13);
    if (start == std::string_view::npos) return "";
    const size_t end = std::min(header.find_first_of(";\n", start), header.size());
    std::string formula;
    for (char c : header.substr(start + 7, end - start - 7))
        if (!std::isspace(static_cast<unsigned char>(c))) formula += c;
    // "(n!=1)" becomes "n!=1", so RuleOf needs only the spelling without outer brackets.
    while (formula.size() > 2 && formula.front() == '(' && formula.back() == ')')
        formula = formula.substr(1, formula.size() - 2);
    return formula;
}

MoCatalogue::PluralRule RuleOf(const std::string& formula) {
    if (formula.empty() || formula == "n!=1") return MoCatalogue::PluralRule::NotOne;
    if (formula == "n>1") return MoCatalogue::PluralRule::MoreThanOne;
    if (formula == "0") return MoCatalogue::PluralRule::Never;
    Log::Warning("The catalogue's plural formula \"" + formula +
                 "\" is not one the game reads; its plurals follow English (n != 1)");
    return MoCatalogue::PluralRule::NotOne;
}

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Parse(std::string_view bytes, std::string& error) {
    Words words{bytes};
    auto magic = words.At(0);
    // A mismatch is tried again in the other byte order; magic is cleared only when both readings
    // fail, so a file too short and one of another kind end in the same error.
    if (magic && *magic != kMagic) {
        words.bigEndian = true;
        if (words.At(0) != kMagic) magic.reset();
    }
    if (!magic) {
        error = "not a compiled gettext catalogue";
        return std::nullopt;
    }
    const auto revision = words.At(4), count = words.At(8), originals = words.At(12),
               translations = words.At(16);
    if (!revision || !count || !originals || !translations) {
        error = "the catalogue's header is cut short";
        return std::nullopt;
    }
    if ((*revision >> 16) > 1) {
        error = "the catalogue's format revision " + std::to_string(*revision >> 16) + " is unknown";
        return std::nullopt;
    }
    MoCatalogue catalogue;
    for (uint32_t i = 0; i < *count; ++i) {
        // A table entry takes 8 bytes, so entry 3 starts 24 bytes into its table. A count too
        // large for the file stops at the first entry that falls outside it.
        const auto original = words.String(size_t(*originals) + size_t(i) * 8);
        const auto translation = words.String(size_t(*translations) + size_t(i) * 8);
        if (!original || !translation) {
            error = "entry " + std::to_string(i) + " of the catalogue lies outside the file";
            return std::nullopt;
        }
        // A plural entry's original is "one\0many"; it is looked up by the first.
        std::string key(original->substr(0, original->find('\0')));
        if (key.empty()) catalogue.rule_ = RuleOf(PluralFormula(*translation));
        catalogue.entries_[std::move(key)] = std::string(*translation);
    }
    return catalogue;
}

std::optional<MoCatalogue> MoCatalogue::Load(const std::string& path, std::string& error) {
    std::string bytes;
    try {
        bytes = Storage::ReadAllText(path);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    auto catalogue = Parse(bytes, error);
    // Only parse errors get the path put in front; a failed read has returned above with the
    // exception's text, which names the file already.
    if (!catalogue) error = path + ": " + error;
    return catalogue;
}

const char* MoCatalogue::Find(std::string_view key) const {
    if (key.empty()) return nullptr;  // the empty text's "translation" is the header
    const auto found = entries_.find(std::string(key));
    // An entry left untranslated counts as missing. For a plural entry the C string ends at the
    // first NUL, so the caller sees its first form.
    return found == entries_.end() || found->second.empty() ? nullptr : found->second.c_str();
}

const char* MoCatalogue::FindPlural(const char* one, const char* many, unsigned long n) const {
    size_t form = 0;
    switch (rule_) {
        case PluralRule::NotOne:
            form = n != 1;
            break;
        case PluralRule::MoreThanOne:
            form = n > 1;
            break;
        case PluralRule::Never:
            form = 0;
            break;
    }
    const auto found = entries_.find(one);
    if (found == entries_.end()) return form == 0 ? one : many;
    // The forms follow one another, each ended by a NUL; a missing form falls back to English.
    const std::string& forms = found->second;
    // With forms "Tag\0Tage" and n = 3 under NotOne, form is 1: the NUL is found at 3, start
    // becomes 4 and the result is "Tage". With "Tag" alone no NUL is found and `many` is returned.
    size_t start = 0;
    for (size_t i = 0; i < form && start != std::string::npos; ++i) {
        start = forms.find('\0', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos || start >= forms.size() || forms[start] == '\0')
        return form == 0 ? one : many;
    return forms.c_str() + start;
}

}  // namespace host
