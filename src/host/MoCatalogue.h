#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

// A compiled gettext catalogue (the .mo files msgfmt writes), read by the game itself where there
// is no libintl: the browser. A text with a context is looked up as "context\4text"; a text with
// a count keeps its forms NUL-separated and the header's Plural-Forms picks one.
class MoCatalogue {
public:
    // The catalogue in `bytes`; nothing, with `error` saying why, when they are not one.
    static std::optional<MoCatalogue> Parse(std::string_view bytes, std::string& error);
    // The catalogue in the file at `path`; nothing, with `error` saying why, when it cannot be read.
    static std::optional<MoCatalogue> Load(const std::string& path, std::string& error);

    // The translation of `key`; nullptr when the catalogue has none.
    const char* Find(std::string_view key) const;
    // The form of `one` / `many` for the count `n`, from the catalogue or else English's.
    const char* FindPlural(const char* one, const char* many, unsigned long n) const;

    // The rules for choosing a plural form that the reader knows, by their formula with the
    // spaces taken out; any other formula is read as "n != 1" with a warning in the log.
    enum class PluralRule { NotOne, MoreThanOne, Never };
    PluralRule Rule() const { return rule_; }

private:
    std::unordered_map<std::string, std::string> entries_;  // original (singular) -> translation
    PluralRule rule_ = PluralRule::NotOne;
};

}  // namespace host
