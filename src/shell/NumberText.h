#pragma once
#include <string>
#include <string_view>

namespace DataBank {

// Decimal numbers as the content and the histories store them: 32-bit floats with "." as the
// decimal point, whatever the machine's locale.

// Blanks around an optional sign, digits with an optional point and exponent. Throws
// std::invalid_argument for anything else (the empty text included) and std::out_of_range when the
// value does not fit a float.
float ParseFloat(std::string_view text);
// As ParseFloat, as a double (amounts are taken to the cent from it).
double ParseNumber(std::string_view text);

// The general format: up to 7 significant digits, no trailing zeros, no group separators,
// exponent form only for very large or small values ("2.2", "-0.01", "1000", "1E+07").
std::string FormatFloat(float value);

}  // namespace DataBank
