#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Money in whole cents from the database to the screen: amounts are never floats at run time,
// so a long life sums exactly. The stored texts keep their decimal format ("2.2", "-528.8").
namespace Money {

using Cents = int64_t;

// The largest amount the game takes from a story or a saved game, either way: $10,000,000.
constexpr Cents kLimit = 1'000'000'000;

// A stored decimal ("-20.5", "1000", "1E+03") to the nearest cent. Throws std::invalid_argument
// for a text that is not a number and std::out_of_range beyond ±kLimit.
Cents Parse(std::string_view text);
// The stored decimal of an amount: no trailing zeros, no separators ("2.2", "-0.01", "1000").
std::string Text(Cents amount);
// The amount in dollars, for the transcript: the nearest double prints as the exact decimal.
double Dollars(Cents amount);

// A balance as every screen shows it: "$1,007.50", "−$492.50" (a real minus sign), "$0.00".
std::string Format(Cents amount);
// A change: as Format, with "+" before a gain ("+$12.50", "−$40.00", "$0.00").
std::string FormatChange(Cents amount);

}  // namespace Money
