/*
 * Pins down how amounts held as whole cents become screen text, and how they are read from stored
 * decimals and written back. Tables of cases run through the two screen formats and then through
 * parsing and writing; the last test feeds the parser input that it must refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "shell/Money.h"

namespace {

TEST(MoneyTest, AmountsReadTheSameOnEveryScreen) {
    struct Case {
        Money::Cents amount;
        const char *balance, *change;
    } cases[] = {
        {100750, "$1,007.50", "+$1,007.50"},
        {-49250, "\u2212$492.50", "\u2212$492.50"},
        {91930, "$919.30", "+$919.30"},
        {-15000, "\u2212$150.00", "\u2212$150.00"},
        {-376800, "\u2212$3,768.00", "\u2212$3,768.00"},
        {342205, "$3,422.05", "+$3,422.05"},
        {0, "$0.00", "$0.00"},
        {1, "$0.01", "+$0.01"},
        {-1, "\u2212$0.01", "\u2212$0.01"},
        {10000, "$100.00", "+$100.00"},
        {-100000000, "\u2212$1,000,000.00", "\u2212$1,000,000.00"},
    };
    // Format signs only negative amounts, while FormatChange also puts a plus on gains and leaves
    // zero bare. Both use the minus sign U+2212, not the ASCII hyphen of stored text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Money::Format(c.amount), c.balance);
        EXPECT_EQ(Money::FormatChange(c.amount), c.change);
    }
}

// The stored decimals read to the cent and write back in the same short form; texts written by
// the float code of older saves read to the same cents.
TEST(MoneyTest, StoredDecimalsReadToTheCentAndWriteBackShort) {
    struct Case {
        const char* text;
        Money::Cents cents;
        const char* written;
    } cases[] = {
        {"2.2", 220, "2.2"},
        {"-528.8", -52880, "-528.8"},
        {"-0.01", -1, "-0.01"},
        {"1000", 100000, "1000"},
        {"1E+03", 100000, "1000"},
        {"0.05", 5, "0.05"},
        {" -20.5 ", -2050, "-20.5"},
        {"1233.8", 123380, "1233.8"},
        {"0", 0, "0"},
        {"10000000", 1000000000, "10000000"},
        {"-10000000", -1000000000, "-10000000"},
    };
    // Writing need not give back the text that was read: "1E+03" reads to 100000 cents, which is
    // written as "1000".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Money::Parse(c.text), c.cents);
        EXPECT_EQ(Money::Text(c.cents), c.written);
    }
    // The transcript's dollars print as the exact decimal.
    EXPECT_EQ(nlohmann::json(Money::Dollars(220)).dump(), "2.2");
    EXPECT_EQ(nlohmann::json(Money::Dollars(-52880)).dump(), "-528.8");
}

TEST(MoneyTest, AmountsBeyondTenMillionOrNotNumbersAreRefused) {
    // The limit itself is allowed, as 10000000 in the table above shows; one cent more is not.
    for (const char* text : {"10000000.01", "-99999999999999999999", "-1e308", "1e400"})
        EXPECT_THROW(Money::Parse(text), std::out_of_range) << text;
    // A spelled-out infinity counts as malformed, not as too large, and a trailing character is
    // not ignored.
    for (const char* text : {"NaN", "inf", "-Infinity", "", "12$"})
        EXPECT_THROW(Money::Parse(text), std::invalid_argument) << text;
}

}  // namespace
