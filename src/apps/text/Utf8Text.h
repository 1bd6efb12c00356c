#pragma once
#include <string>
#include <string_view>

// Counting and cutting text by characters rather than bytes, so names and previews never lose
// half of an accented letter.
namespace Utf8Text {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

inline int Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The first character, whole.
inline std::string First(std::string_view s) {
    if (s.empty()) return {};
    size_t end = 1;
    while (end < s.size() && IsContinuation(static_cast<unsigned char>(s[end]))) ++end;
    return std::string(s.substr(0, end));
}

// The text without its last `count` characters.
inline std::string DropLast(std::string_view s, int count) {
    size_t end = s.size();
    while (count > 0 && end > 0) {
        --end;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(s[end]))) --end;
        --count;
    }
    return std::string(s.substr(0, end));
}

}  // namespace Utf8Text
