/*
 * Turns stored decimals into whole cents and cents back into stored or displayed text. Parse does
 * the rounding and range check; the text formatters use integer arithmetic only, so they add no
 * rounding.
 */
#include "shell/Money.h"

#include <cmath>
#include <stdexcept>

#include "shell/NumberText.h"

namespace Money {

namespace {

constexpr const char* kMinus = "\u2212";

// Takes no negative amounts. Commas go in from the right: 1234567 dollars gets them at 4, then 1,
// giving "1,234,567".
std::string Whole(Cents cents) {
    std::string whole = std::to_string(cents / 100);
    for (int at = int(whole.size()) - 3; at > 0; at -= 3) whole.insert(size_t(at), ",");
    return whole;
}

std::string Digits(Cents cents) {
    const Cents rest = cents % 100;
    return "$" + Whole(cents) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

std::string Signed(Cents cents, bool plus) {
    if (cents < 0) return kMinus + Digits(-cents);
    return (plus && cents > 0 ? "+" : "") + Digits(cents);
}

}  // namespace

Cents Parse(std::string_view text) {
    // A double holds every cent up to the limit exactly; the stored texts are decimals of floats
    // or of cents, and both land on their cent when rounded.
    const double dollars = DataBank::ParseNumber(text);
    // "2.2" times 100 comes out slightly above 220 as a double; rounding restores 220.
    const double cents = std::round(dollars * 100);
    // Must precede the cast, which is undefined for values an integer can't hold.
    if (!std::isfinite(cents) || std::fabs(cents) > double(kLimit))
        throw std::out_of_range("amount beyond $10,000,000: \"" + std::string(text) + "\"");
    return Cents(cents);
}

std::string Text(Cents amount) {
    const Cents magnitude = amount < 0 ? -amount : amount;
    // The sign is written separately because -50 / 100 is 0 and would lose it.
    std::string text = (amount < 0 ? "-" : "") + std::to_string(magnitude / 100);
    const Cents rest = magnitude % 100;
    if (rest == 0) return text;
    text += rest < 10 ? ".0" : ".";
    text += std::to_string(rest % 10 == 0 ? rest / 10 : rest);
    return text;
}

double Dollars(Cents amount) { return double(amount) / 100; }

std::string Format(Cents amount) { return Signed(amount, false); }

std::string FormatChange(Cents amount) { return Signed(amount, true); }

}  // namespace Money
