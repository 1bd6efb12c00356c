#pragma once
#include <string>

// Dollar amounts as every screen shows them: "$1,007.50", "−$492.50" (a real minus sign),
// thousands separators and always two decimals. Stored numbers keep their own format.
namespace Money {

// A balance: "$1,007.50", "−$492.50", "$0.00".
std::string Format(float amount);
// A change: as Format, with "+" before a gain ("+$12.50", "−$40.00", "$0.00").
std::string FormatChange(float amount);

}  // namespace Money
