/*
 * Checks the markup, name and number helpers and a dictionary that is stored as two lists. Tables
 * of input and expected output cover malformed text as well: FormatData drops what it cannot use,
 * while ParseFloat throws. The dictionary tests play the serializer's part, filling or reading the
 * public lists and calling the two hooks by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/NumberText.h"
#include "shell/SerializableDictionary.h"
#include "shell/Utility.h"

namespace {

struct Case {
    std::string in, out;
};

// Tags nest, and an end tag closes the innermost open one. An unknown name still takes up a level,
// with no text, so in the lone ">" case the first end writes nothing and the second closes the
// bold. The h tag opens two rich text tags and closes them in reverse order.
TEST(FormatData, TranslatesContentMarkupToRichText) {
    const Case cases[] = {
        {"plain text, no tags", "plain text, no tags"},
        {"Hello <bold>world<end>!", "Hello <b>world</b>!"},
        {"<h>Title<end> text", "<b><i>Title</i></b> text"},
        {"<italic>i<end>", "<i>i</i>"},
        {"<red>a<green>b<end>c<end>", "<color=red>a<#1D8E00>b</color>c</color>"},
        {"x <note>y<end> z", "x y z"},                 // unknown names write nothing, open or closed
        {"<bold>open", "<b>open"},                     // never closed: no closing text
        {"a<end>b", "ab"},                             // an end with nothing open writes nothing
        {"<bold>a > b<end> c<end>", "<b>a  b c</b>"},  // a lone ">" opens an unnamed span first
        {"keep <bold", "keep "},                       // a "<" without ">" drops the rest
        {"<Bold>x<end>", "x"},                         // names are exact, case included
        {"< bold>x<end>", "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Utility::FormatData(c.in), c.out);
    }
}

TEST(FormatData, KeepsTheTagBufferAcrossASecondOpeningBracket) {
    // "<" only sets the flag; the buffer is cleared by ">" alone, so "<a<bold>" reads "abold".
    EXPECT_EQ(Utility::FormatData("<bo<ld>x<end>"), "<b>x</b>");
}

// A leading hash gives an empty name, and text without a hash comes back whole.
TEST(ParseName, ReturnsThePartBeforeTheFirstHash) {
    const Case cases[] = {
        {"Ann", "Ann"}, {"Ann#2", "Ann"}, {"#hidden", ""}, {"a#b#c", "a"}, {"", ""}, {"Ann#", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Utility::ParseName(c.in), c.out);
    }
}

TEST(NumberText, ParsesStoredDecimalsAndRefusesTheRest) {
    const std::pair<std::string, float> good[] = {
        {"0", 0.f},   {"-0.01", -0.01f}, {" 12.5 ", 12.5f}, {"+3", 3.f},
        {".5", 0.5f}, {"1e3", 1000.f},   {"-7", -7.f},
    };
    for (const auto& [text, value] : good) {
        SCOPED_TRACE(text);
        EXPECT_FLOAT_EQ(DataBank::ParseFloat(text), value);
    }
    // The whole text must be one finite decimal. Trailing characters, a decimal comma, a second
    // sign and the words inf and nan, which strtof would accept, are all refused.
    for (const char* bad : {"", " ", "abc", "1,5", "inf", "nan", "1.5x", "--1", "+-1", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DataBank::ParseFloat(bad), std::invalid_argument);
    }
    // Well formed but beyond the largest float, about 3.4e38, so it is a range error and not an
    // invalid argument.
    EXPECT_THROW(DataBank::ParseFloat("1e99"), std::out_of_range);
}

TEST(NumberText, FormatsInTheGeneralFormatWithSevenDigits) {
    const std::pair<float, std::string> cases[] = {
        {2.2f, "2.2"},       {-0.01f, "-0.01"},   {1000.f, "1000"},       {1.f, "1"},
        {-1.f, "-1"},        {0.1f, "0.1"},       {1234567.f, "1234567"}, {12345678.f, "1.234568E+07"},
        {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {100.55f, "100.55"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DataBank::FormatFloat(value), text);
    }
}

TEST(SerializableDictionary, SavesAndLoadsAsTwoListsInStep) {
    SerializableDictionary<int, std::string> d;
    d.Add(7, "seven");
    d.Add(2, "two");
    // The refused Add leaves the first entry untouched: "seven" is what gets saved below.
    EXPECT_THROW(d.Add(7, "again"), std::invalid_argument);
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys, (std::vector<int>{7, 2}));  // enumeration order is insertion order
    EXPECT_EQ(d.values, (std::vector<std::string>{"seven", "two"}));

    SerializableDictionary<int, std::string> loaded;
    loaded.Add(99, "stale");
    loaded.keys = {1, 3};
    loaded.values = {"one", "three"};
    loaded.OnAfterDeserialize();
    std::string v;
    EXPECT_FALSE(loaded.TryGetValue(99, v));  // loading clears what was there
    ASSERT_TRUE(loaded.TryGetValue(3, v));
    EXPECT_EQ(v, "three");
    EXPECT_EQ(loaded.Count(), 2);
}

TEST(SerializableDictionary, RefusesListsOfDifferentLengthOrARepeatedKey) {
    SerializableDictionary<int, std::string> d;
    d.keys = {1, 2, 3};
    d.values = {"a"};
    try {
        d.OnAfterDeserialize();
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "there are 3 keys and 1 values after deserialization. Make sure that both key and value "
                     "types are serializable.");
    }
    // Equal lengths pass the count check, so it is the second 4 that fails, with the same
    // exception type that Add throws for a repeated key.
    d.keys = {4, 4};
    d.values = {"a", "b"};
    EXPECT_THROW(d.OnAfterDeserialize(), std::invalid_argument);
}

}  // namespace
