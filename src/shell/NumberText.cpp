/*
 * Reads and writes decimals independently of the locale. Both parsers share one path: Validated
 * strips blanks and the sign and rejects foreign characters, then from_chars converts the rest and
 * must use all of it.
 */
#include "shell/NumberText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace DataBank {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

[[noreturn]] void NotANumber(std::string_view text) {
    throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
}

// The number part of a stored decimal, without blanks and sign; `negative` tells the sign.
std::string_view Validated(std::string_view text, bool& negative) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::string_view number = text.substr(begin, end - begin);
    negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan"; stored numbers are only ever digits.
    bool digit = false;
    for (char c : number) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            NotANumber(text);
    }
    // The digit test comes first, so an empty number is never indexed. The sign test refuses
    // "+-5", whose second sign from_chars would accept as its own.
    if (!digit || number[0] == '+' || number[0] == '-') NotANumber(text);
    return number;
}

template <class Number>
Number Parsed(std::string_view text) {
    bool negative = false;
    // The sign is split off because from_chars takes no leading "+".
    const std::string_view number = Validated(text, negative);
    Number value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("number out of range: \"" + std::string(text) + "\"");
    // Catches what the character check lets through: "1.2.3" converts only up to "1.2", leaving
    // the pointer short of the end.
    if (ec != std::errc() || ptr != number.data() + number.size()) NotANumber(text);
    return negative ? -value : value;
}

}  // namespace

float ParseFloat(std::string_view text) { return Parsed<float>(text); }

double ParseNumber(std::string_view text) { return Parsed<double>(text); }

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // to_chars ignores the locale, unlike printf.
    char buffer[32];
    // Seven digits hide the noise of widening a float: 2.2f becomes 2.20000005 or so as a double
    // and still prints "2.2".
    auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 7);
    std::string text(buffer, ec == std::errc() ? ptr : buffer);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace DataBank
