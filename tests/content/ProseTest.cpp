/*
 * Checks the text helpers declared in Prose.h: quote typesetting, money parsing and formatting,
 * the two markup checkers, word counting and id rules. The larger tests are tables, where a loop
 * feeds each row to one helper and compares the result with the expected columns. No state passes
 * between rows or tests, so a row can be added or moved freely. SCOPED_TRACE puts the row's input
 * into a failure message, since the assertion line is the same for the whole table.
 */
#include <gtest/gtest.h>

#include "Prose.h"

namespace {

using namespace content;

TEST(StoryProse, StraightQuotesBecomeTypographicOutsideTags) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The quote's neighbours decide its direction: at the start of a text or after '(' it opens,
    // after a letter or full stop it closes. "'90s" is the exception, as it follows a space yet
    // gets an apostrophe. A quote inside a real tag stays straight so that the link address
    // survives, while "<3" is no tag and the text after it is still converted.
    const Case cases[] = {
        {"I can't", "I can\u2019t"},
        {"'Hi,' she said", "\u2018Hi,\u2019 she said"},
        {"He said \"no\".", "He said \u201Cno\u201D."},
        {"the '90s", "the \u201990s"},
        {"(\"quoted\")", "(\u201Cquoted\u201D)"},
        {"<link=https://x.org/it's>here</link>", "<link=https://x.org/it's>here</link>"},
        {"<3 it's", "<3 it\u2019s"},
        {"no quotes", "no quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Typeset(c.in), c.out);
    }
}

TEST(StoryProse, AmountsParseToCentsAndWriteBackShortest) {
    struct Case {
        const char* in;
        std::optional<int64_t> cents;
        bool tooPrecise;
    };
    // Digits beyond the cents are cut off, not rounded: "12.345" gives 1234 and sets the flag.
    // "12.340" gives the same 1234 without the flag, because the dropped digit is zero. Malformed
    // input gives nullopt and leaves the flag false.
    const Case cases[] = {
        {"-450", -45000, false},     {"12.5", 1250, false},          {"+3.05", 305, false},
        {"0.5", 50, false},          {"12.345", 1234, true},         {"12.340", 1234, false},
        {"", std::nullopt, false},   {"1,200", std::nullopt, false}, {"12.", std::nullopt, false},
        {".5", std::nullopt, false}, {"-", std::nullopt, false},     {"1e3", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        bool tooPrecise = false;
        EXPECT_EQ(ParseCents(c.in, &tooPrecise), c.cents);
        EXPECT_EQ(tooPrecise, c.tooPrecise);
    }
    EXPECT_EQ(ParseWholeNumber("850"), 850);
    EXPECT_EQ(ParseWholeNumber("-20"), -20);
    EXPECT_EQ(ParseWholeNumber("8.5"), std::nullopt);

    // Trailing zeros and a bare point are dropped, so -49250 becomes "-492.5" and -45000 becomes
    // "-450". The sign must survive a zero whole part, as in -5 to "-0.05". FormatMoney instead
    // keeps two decimals.
    EXPECT_EQ(CentsToDecimal(-45000), "-450");
    EXPECT_EQ(CentsToDecimal(1250), "12.5");
    EXPECT_EQ(CentsToDecimal(-49250), "-492.5");
    EXPECT_EQ(CentsToDecimal(305), "3.05");
    EXPECT_EQ(CentsToDecimal(-5), "-0.05");
    EXPECT_EQ(FormatMoney(124045), "$1,240.45");
    EXPECT_EQ(FormatMoney(-4000), "-$40.00");
    EXPECT_EQ(FormatMoney(5), "$0.05");
}

TEST(StoryProse, LabelTagsAreCheckedForNamesAndNesting) {
    struct Case {
        const char* text;
        std::vector<std::string> messages;
    };
    // The expected messages are compared in order. An unknown opening tag is not remembered as
    // open, so its closing tag is reported too and one mistake gives two messages. Crossed tags
    // such as "<b><i>x</b></i>" give just one.
    const Case cases[] = {
        {"<b>bold</b> <i>x</i> <color=red>r</color> <#1D8E00>g</color>", {}},
        {"<size=+2>big</size> <link=https://a.b>a</link> <sprite=0> <line-height=10%>x</line-height>", {}},
        {"I <3 you > all", {}},
        {"<blink>x</blink>",
         {"'<blink>' is not a markup tag; it shows as typed", "'</blink>' closes nothing"}},
        {"<b>never closed", {"'<b…>' is never closed with '</b>'"}},
        {"<b><i>x</b></i>", {"'</b>' closes before '</i>'"}},
        {"<#12345>x", {"'<#12345>' is not a colour; write <#RRGGBB>"}},
        {"<sprite=a>", {"'<sprite=a>' needs a picture number, as in <sprite=0>"}},
        {"<color>x</color>",
         {"'<color>' is not a markup tag; it shows as typed", "'</color>' closes nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> messages;
        for (const MarkupProblem& p : CheckLabelMarkup(c.text)) messages.push_back(p.message);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST(StoryProse, ProfileTagsFollowTheContentMarkup) {
    struct Case {
        const char* text;
        std::vector<std::string> messages;
        bool lost;
    };
    const Case cases[] = {
        {"Keep <bold>the flat<end> and <h>hope<end>.", {}, false},
        {"<red>a<green>b<end>c<end>", {}, false},
        {"<b>bold</b>",
         {"'<b>' is not profile markup and disappears; use <bold>, <italic>, <h>, <red> or <green>, closed "
          "by <end>",
          "'</b>' is not profile markup and disappears; use <bold>, <italic>, <h>, <red> or <green>, closed "
          "by <end>"},
         false},
        {"3 > 2", {"a lone '>' is taken for a tag and spoils the next <end>"}, false},
        {"<end>", {"'<end>' closes nothing"}, false},
        {"<bold>open", {"'<bold>' is never closed with <end>"}, false},
        {"fine < then gone", {"'<' without '>': the rest of the text is not shown"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> messages;
        bool lost = false;
        for (const MarkupProblem& p : CheckProfileMarkup(c.text)) {
            messages.push_back(p.message);
            // One problem that loses text is enough to mark the whole row, whatever the others
            // say.
            lost = lost || p.lost;
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(lost, c.lost);
    }
}

TEST(StoryProse, WordsAreCountedWithoutMarkup) {
    EXPECT_EQ(CountWords("Hi love, quick question"), 4);
    // The lone dash holds no letter or digit and is not a word, but "$940!" is, which makes four.
    EXPECT_EQ(CountWords("<b>Rent</b> is due — $940!"), 4);
    EXPECT_EQ(CountWords("Mamá está bien"), 3);
    EXPECT_EQ(CountWords(""), 0);
    EXPECT_EQ(CountWords("..."), 0);
}

TEST(StoryProse, IdsAreLowerCaseNamesWithoutPunctuation) {
    for (const char* good : {"a", "rent_due", "mom2"}) EXPECT_TRUE(IsValidId(good)) << good;
    // An id has to begin with a lower-case letter, so a leading digit or underscore is refused
    // although both are accepted later in the name.
    for (const char* bad : {"", "2nd", "Rent", "rent due", "a,b", "it's", "a-b", "_x"})
        EXPECT_FALSE(IsValidId(bad)) << bad;
    EXPECT_EQ(ClosestMatch("nxt", {"next", "say", "from"}), "next");
    EXPECT_EQ(ClosestMatch("colour", {"color", "name"}), "color");
    // With no candidate near enough the result is an empty string, not the least bad match.
    EXPECT_EQ(ClosestMatch("zzzzzz", {"next"}), "");
}

}  // namespace
