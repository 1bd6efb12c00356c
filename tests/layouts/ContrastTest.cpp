/*
 * Checks the contrast arithmetic against known ratios, then uses it to hold the app's colours to a
 * readable minimum. Palette pairs must reach 4.5 as they stand, while profile colours are first
 * darkened by Contrast::Readable and need only reach 3.
 */
#include <gtest/gtest.h>

#include "database/ProfileEntity.h"
#include "layouts/Palette.h"
#include "shell/Contrast.h"

namespace {

using host::Color;

TEST(ContrastTest, RatiosMatchHandComputedValues) {
    // Black on white is (1 + 0.05) / (0 + 0.05) = 21, the top of the scale; a colour on itself
    // gives 1, the bottom.
    EXPECT_NEAR(Contrast::Ratio(Color::Black(), Color::White()), 21, 0.01);
    EXPECT_NEAR(Contrast::Ratio(Color::White(), Color::White()), 1, 0.001);
    // #767676 on white is the usual example of just reaching 4.5.
    EXPECT_NEAR(Contrast::Ratio(Color::Hex(0x767676), Color::White()), 4.54, 0.01);
}

TEST(ContrastTest, EveryTextColourReadsOnTheSurfacesItIsDrawnOn) {
    struct Case {
        const char* name;
        Color ink, paper;
    } cases[] = {
        {"primary on background", Palette::TextPrimary, Palette::Background},
        {"secondary on background", Palette::TextSecondary, Palette::Background},
        {"tertiary on surface", Palette::TextTertiary, Palette::Surface},
        {"tertiary on background", Palette::TextTertiary, Palette::Background},
        {"accent on surface", Palette::Accent, Palette::Surface},
        {"gain on surface", Palette::MoneyPositive, Palette::Surface},
        {"gain on background", Palette::MoneyPositive, Palette::Background},
        {"loss on surface", Palette::MoneyNegative, Palette::Surface},
        {"loss on background", Palette::MoneyNegative, Palette::Background},
        {"on colour over accent", Palette::TextOnColour, Palette::Accent},
        {"neutral money on surface", Palette::MoneyNeutral, Palette::Surface},
        {"neutral money on background", Palette::MoneyNeutral, Palette::Background},
        // The "+N more" card: surface at 86 % over the wallpaper's lightest blue.
        {"primary on the more card", Palette::TextPrimary,
         Color::Lerp(Color::Hex(0x6E9CB0), Palette::Surface, 0.86f)},
    };
    // A new pairing of text and surface is covered only once it has a row in the table above; the
    // name tells which row failed.
    for (const Case& c : cases) EXPECT_GE(Contrast::Ratio(c.ink, c.paper), 4.5f) << c.name;
}

TEST(ContrastTest, LightProfileColoursAreDarkenedJustEnoughToRead) {
    using Pool = DataBank::ProfileEntity::ColorPool;
    for (Color colour : {Pool::Red, Pool::Purple, Pool::Green, Pool::Blue, Pool::Yellow, Pool::Orange}) {
        const Color shown = Contrast::Readable(colour, Color::White(), 3);
        EXPECT_GE(Contrast::Ratio(shown, Color::White()), 3.f);
        // The upper limit has two cases. A colour that starts below 3 may end no higher than about
        // 3.05, so it isn't darkened more than needed; one that starts at, say, 5 may not go
        // beyond its own 5. The extra 0.001 leaves room for rounding, as the comparison is strict.
        EXPECT_LT(Contrast::Ratio(shown, Color::White()),
                  std::max(3.05f, Contrast::Ratio(colour, Color::White())) + 0.001f);
        // The hue stays: the channels keep their proportions.
        if (colour.r > 0) {
            // Scaling all channels alike keeps green over red: 0.8 and 0.4 darkened to 0.6 and 0.3
            // still give 0.5. A red of zero has no such quotient and is skipped.
            EXPECT_NEAR(shown.g / shown.r, colour.g / colour.r, 1e-4);
        }
    }
    // A colour that already reads is left alone.
    EXPECT_EQ(Contrast::Readable(Palette::TextPrimary, Color::White(), 4.5), Palette::TextPrimary);
}

}  // namespace
