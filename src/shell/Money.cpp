/*
 * Turns a float amount into whole cents first, then builds sign, grouped dollars and two decimals
 * from that integer alone.
 */
#include "shell/Money.h"

#include <cmath>
#include <cstdint>

namespace Money {

namespace {

constexpr const char* kMinus = "\u2212";

// Whole cents, so an amount that rounds to zero carries no sign.
int64_t Cents(float amount) {
    if (!std::isfinite(amount)) return 0;
    return std::llround(double(amount) * 100);
}

std::string Digits(int64_t cents) {
    std::string whole = std::to_string(cents / 100);
    // Walks left from the last three digits: 100750 cents gives "1007", a comma goes in at 1, and
    // the result is "$1,007.50".
    for (int at = int(whole.size()) - 3; at > 0; at -= 3) whole.insert(size_t(at), ",");
    const int64_t rest = cents % 100;
    return "$" + whole + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

std::string Signed(float amount, bool plus) {
    const int64_t cents = Cents(amount);
    // Digits expects no negative cents, hence the negation.
    if (cents < 0) return kMinus + Digits(-cents);
    return (plus && cents > 0 ? "+" : "") + Digits(cents);
}

}  // namespace

std::string Format(float amount) { return Signed(amount, false); }

std::string FormatChange(float amount) { return Signed(amount, true); }

}  // namespace Money
