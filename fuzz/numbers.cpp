// Numbers as the content and the histories store them. Any text parses or throws one of the two
// documented exceptions; integers agree with the standard parser; a formatted float reads back
// and formats the same; splitting loses nothing.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Expect.h"
#include "database/TextParsing.h"
#include "shell/NumberText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The standard library's reading of an integer with optional blanks and one optional sign.
std::optional<int> ReferenceInt(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t[0] == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t[0] == '-') return std::nullopt;
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return value;
}

std::optional<int> TryParseInt(std::string_view text) {
    try {
        return DataBank::ParseInt(text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return std::nullopt;
}

std::optional<float> TryParseFloat(std::string_view text) {
    try {
        return DataBank::ParseFloat(text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return std::nullopt;
}

// A finite float formats to a text that reads back within the format's 7 digits. Below 2^23
// floats are finer than the 7th digit, so there (every amount and balance the game keeps) the text
// is also where formatting settles; above, 7 digits can land between floats (1E+28 reads back as
// the float that writes 9.999999E+27).
void CheckFormatted(float value) {
    if (!std::isfinite(value)) return;
    const std::string text = DataBank::FormatFloat(value);
    const std::optional<float> back = TryParseFloat(text);
    Expect(back.has_value(), "a formatted finite float parses");
    Expect(std::fabs(double(*back) - value) <= std::fabs(double(value)) * 1e-6 + 1e-44,
           "a formatted float reads back within 7 digits");
    if (std::fabs(value) < 8388608)
        Expect(DataBank::FormatFloat(*back) == text, "formatting a read-back float gives the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<int> integer = TryParseInt(text);
    Expect(integer == ReferenceInt(text), "ParseInt agrees with the standard parser");
    if (integer) Expect(DataBank::ParseInt(std::to_string(*integer)) == *integer, "an integer reads back");

    if (std::optional<float> value = TryParseFloat(text)) CheckFormatted(*value);
    if (size >= sizeof(float)) {
        float bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckFormatted(bits);
    }

    const char separator = size ? char(data[0]) : ',';
    const std::vector<std::string> pieces = DataBank::Split(text, separator);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? std::string(1, separator) : "") + pieces[i];
    Expect(joined == text, "split pieces join back to the text");
    return 0;
}
