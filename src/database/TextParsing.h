#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace DataBank {

// Parses a decimal 32-bit integer the way stored ids and list entries are written: optional blanks
// around an optional sign and the digits. Throws std::invalid_argument for anything else and
// std::out_of_range when the number does not fit.
int ParseInt(std::string_view text);

// Splits at every separator and keeps every piece, so "" gives one empty piece and "a," gives "a", "".
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace DataBank
