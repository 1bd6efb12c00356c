/*
 * Runs one table of float amounts through Money::Format and Money::FormatChange and compares both
 * strings exactly. The two results differ only by the plus sign that a change carries when its
 * rounded amount is above zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shell/Money.h"

namespace {

TEST(MoneyTest, AmountsReadTheSameOnEveryScreen) {
    struct Case {
        float amount;
        // The minus is U+2212, not the ASCII hyphen, so a hyphen in the output fails the
        // comparison.
        const char *balance, *change;
    } cases[] = {
        {1007.5f, "$1,007.50", "+$1,007.50"},
        {-492.5f, "\u2212$492.50", "\u2212$492.50"},
        {919.3f, "$919.30", "+$919.30"},  // a float a hair below .30 still shows .30
        {-150, "\u2212$150.00", "\u2212$150.00"},
        {-3768, "\u2212$3,768.00", "\u2212$3,768.00"},
        {3422.05f, "$3,422.05", "+$3,422.05"},
        {0, "$0.00", "$0.00"},
        {-0.004f, "$0.00", "$0.00"},  // rounds to no cents, so no sign
        {0.006f, "$0.01", "+$0.01"},
        {999.996f, "$1,000.00", "+$1,000.00"},
        {100, "$100.00", "+$100.00"},
        {-1000000, "\u2212$1,000,000.00", "\u2212$1,000,000.00"},
        {NAN, "$0.00", "$0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Money::Format(c.amount), c.balance);
        EXPECT_EQ(Money::FormatChange(c.amount), c.change);
    }
}

}  // namespace
