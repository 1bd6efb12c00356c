#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text services of the compiler: typesetting, markup checks, counting, amounts and ids.
namespace content {

// Straight quotes become typographic ones (’ ‘ “ ”) outside markup tags. The database's statements
// enclose values in straight quotes, so shipped texts carry none, and a phone shows curly ones anyway.
std::string Typeset(std::string_view text);

// Problems of the markup in one text, each with its byte offset in that text.
struct MarkupProblem {
    size_t offset = 0;
    bool lost = false;  // part of the text would not be shown at all
    std::string message;
};

// Rich-text tags of the phone's labels: <b> <i> <color=…> <#RRGGBB> <size=…> <line-height=…>
// <link=…> and <sprite=N>.
std::vector<MarkupProblem> CheckLabelMarkup(std::string_view text);
// The profile texts' own markup: <h> <bold> <italic> <red> <green>, each closed by <end>.
std::vector<MarkupProblem> CheckProfileMarkup(std::string_view text);

// Words a player reads, markup left out.
int CountWords(std::string_view text);

// "-450", "12.5", "+3.05" → cents; none when it is not such an amount. `tooPrecise` is set for
// amounts with more than two decimals.
std::optional<int64_t> ParseCents(std::string_view text, bool* tooPrecise = nullptr);
std::optional<int64_t> ParseWholeNumber(std::string_view text);
// 4500 → "45", -1250 → "-12.5": the shortest decimal text, as the database stores amounts.
std::string CentsToDecimal(int64_t cents);
// 124045 → "$1,240.45", -4000 → "-$40.00": for reports.
std::string FormatMoney(int64_t cents);

// Short names: a lower-case letter, then lower-case letters, digits and underscores.
bool IsValidId(std::string_view id);

// The closest of `candidates` within two edits, for "did you mean" hints; empty when none.
std::string ClosestMatch(std::string_view word, const std::vector<std::string>& candidates);

// The first line of a text, markup left in.
std::string FirstWords(std::string_view text, size_t maxChars);

}  // namespace content
