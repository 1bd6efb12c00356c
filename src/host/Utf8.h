#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text is UTF-8 everywhere. Counting, cutting and reading it by characters rather than bytes, so
// names, previews and layouts never lose half of an accented letter. Malformed input never reads
// past the end: a sequence cut short simply ends there.
namespace host::Utf8 {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Characters in `s`.
inline int Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The byte just after the character that starts at `at`.
inline size_t SequenceEnd(std::string_view s, size_t at) {
    size_t end = at + 1;
    while (end < s.size() && IsContinuation(static_cast<unsigned char>(s[end]))) ++end;
    return end;
}

// `at`, moved back to the start of the character it falls in.
inline size_t CharacterStart(std::string_view s, size_t at) {
    while (at > 0 && at < s.size() && IsContinuation(static_cast<unsigned char>(s[at]))) --at;
    return at;
}

// The code point that starts at `i`; moves `i` past it.
inline char32_t Decode(std::string_view s, size_t& i) {
    const unsigned char c = s[i];
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// The first character, whole.
inline std::string First(std::string_view s) {
    if (s.empty()) return {};
    return std::string(s.substr(0, SequenceEnd(s, 0)));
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

}  // namespace host::Utf8
