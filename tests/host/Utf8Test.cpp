/*
 * Checks UTF-8 decoding, cutting and counting on strings written as raw bytes. Positions are byte
 * offsets, while Length and DropLast count characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Utf8.h"

namespace {

namespace Utf8 = host::Utf8;

// One, two, three and four byte characters: "a", "é" (U+00E9), "€" (U+20AC), "😀" (U+1F600).
TEST(Utf8, DecodesEachLengthOfSequenceAndStepsPastIt) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::vector<char32_t> points;
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size();) {
        // Taken before Decode, which moves i past the character.
        const size_t end = Utf8::SequenceEnd(text, i);
        points.push_back(Utf8::Decode(text, i));
        EXPECT_EQ(i, end);
        ends.push_back(i);
    }
    EXPECT_EQ(points, (std::vector<char32_t>{0x61, 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(ends, (std::vector<size_t>{1, 3, 6, 10}));
    EXPECT_EQ(Utf8::Length(text), 4);
}

TEST(Utf8, CutsOnlyBetweenCharacters) {
    // The literal is split because "c" is a hex digit and would be read as part of the \xBA
    // escape.
    const std::string text =
        "L\xC3\xBA"  // "Lú"
        "cia";
    EXPECT_EQ(Utf8::First("\xC3\xBA"
                          "x"),
              "\xC3\xBA");
    EXPECT_EQ(Utf8::First(""), "");
    // Five characters in six bytes: dropping three leaves two characters, three bytes long.
    EXPECT_EQ(Utf8::DropLast(text, 3), "L\xC3\xBA");
    EXPECT_EQ(Utf8::DropLast(text, 4), "L");
    // Dropping more than there is gives an empty string.
    EXPECT_EQ(Utf8::DropLast(text, 9), "");
    EXPECT_EQ(Utf8::CharacterStart(text, 2), 1u);  // inside "ú"
    EXPECT_EQ(Utf8::CharacterStart(text, 3), 3u);
    EXPECT_EQ(Utf8::CharacterStart(text, text.size()), text.size());
}

TEST(Utf8, ASequenceCutShortEndsAtTheEndOfTheText) {
    const std::string text = "\xE2\x82";  // the first two bytes of "€"
    size_t i = 0;
    Utf8::Decode(text, i);
    // The missing third byte must not carry the index past 2.
    EXPECT_EQ(i, text.size());
    EXPECT_EQ(Utf8::SequenceEnd(text, 0), text.size());
    EXPECT_EQ(Utf8::Length(text), 1);
}

}  // namespace
