/*
 * Turns stored text into numbers and lists without consulting the locale: ParseInt trims, takes
 * one sign and range-checks as it accumulates, while Split cuts by position and copies each piece.
 */
#include "database/TextParsing.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace DataBank {

namespace {

// The range from \t to \r also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int ParseInt(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::string_view digits = text.substr(begin, end - begin);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
    // Accumulate as a negative number so that the smallest int parses too.
    long long value = 0;
    for (char c : digits) {
        // A second sign, an inner blank or a decimal point is refused here.
        if (c < '0' || c > '9') throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
        value = value * 10 - (c - '0');
        // Checked after each digit, so value cannot grow enough to overflow long long. Too many
        // digits followed by a letter therefore give out_of_range, not invalid_argument.
        if (value < std::numeric_limits<int>::min())
            throw std::out_of_range("integer out of range: \"" + std::string(text) + "\"");
    }
    if (!negative) {
        // The negative range is one wider: "2147483648" passes the loop as -2147483648 and is
        // refused only here.
        if (-value > std::numeric_limits<int>::max())
            throw std::out_of_range("integer out of range: \"" + std::string(text) + "\"");
        return int(-value);
    }
    return int(value);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // Sized up front: the loader splits every node's lines and follow-ups.
    pieces.reserve(size_t(std::count(text.begin(), text.end(), separator)) + 1);
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // For "a," start is 2, the length of the text, where substr is still valid and gives
            // the final empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace DataBank
