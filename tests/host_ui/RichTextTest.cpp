#include <gtest/gtest.h>

#include "host/ui/RichText.h"

using host::ParseRichText;

namespace {

struct Case {
    const char* markup;
    const char* runs;
};

// Runs are written "[flags|text]"; unstyled text stands bare. Base size 36.
const Case kCases[] = {
    {"plain text", "plain text"},
    {"", ""},
    {"Hello <b>world</b>!", "Hello [b|world]!"},
    {"<i>lean</i>", "[i|lean]"},
    {"<u>u</u><s>s</s>", "[u|u][s|s]"},
    {"<B>caps</B>", "[b|caps]"},
    {"<b>a<i>b</i></b>c", "[b|a][b,i|b]c"},
    {"<b><i>Title</i></b> text", "[b,i|Title] text"},
    // Each kind has its own stack, so crossed tags still close what they name.
    {"<b>a<i>b</b>c</i>d", "[b|a][b,i|b][i|c]d"},
    {"<color=red>r</color>", "[#FF0000|r]"},
    {"<color=\"blue\">q</color>", "[#0000FF|q]"},
    {"<#1D8E00>g</color>", "[#1D8E00|g]"},
    {"<color=#2F6FED80>half</color>", "[#2F6FED80|half]"},
    {"<color=#f00>short</color>", "[#FF0000|short]"},
    {"<color=red>a<#1D8E00>b</color>c</color>d", "[#FF0000|a][#1D8E00|b][#FF0000|c]d"},
    {"<size=+2>big</size>", "[size=38|big]"},
    {"<size=-6>small</size>", "[size=30|small]"},
    {"<size=20>abs</size>", "[size=20|abs]"},
    {"<size=50%>half</size>", "[size=18|half]"},
    {"<size=+2><size=+2>x</size>y</size>", "[size=40|x][size=38|y]"},
    {"<line-height=10%>\n </line-height>\n", "[lh=10%|\n ]\n"},
    {"<line-height=40>x</line-height>", "[lh=40|x]"},
    {"Ann <sprite=0>", "Ann [sprite=0|]"},
    {"<sprite=2><sprite=2>", "[sprite=2|][sprite=2|]"},
    {"<link=https://x.org>go</link> on", "[link=https://x.org|go] on"},
    {"<link=\"a b\">q</link>", "[link=a b|q]"},
    {"a<br>b", "a\nb"},
    // Unknown tags and stray brackets stay as written.
    {"x <note>y</note> z", "x <note>y</note> z"},
    {"a > b", "a > b"},
    {"a < b", "a < b"},
    {"1 < 2 <b>x</b>", "1 < 2 [b|x]"},
    {"<>", "<>"},
    {"<b >x", "<b >x"},
    {"<color=nope>x</color>", "<color=nope>x"},
    {"<sprite=x>", "<sprite=x>"},
    {"trailing <b", "trailing <b"},
    // Numbers no layout can use (overflow, infinity, not a number) leave the tag as written.
    {"<size=1e39>x", "<size=1e39>x"},
    {"<size=inf>x", "<size=inf>x"},
    {"<size=1e38%>x", "<size=1e38%>x"},
    {"<size=+3e38><size=+3e38>x", "[size=3e+38|<size=+3e38>x]"},
    {"<line-height=nan>x", "<line-height=nan>x"},
    // Unclosed tags run to the end; closing tags with nothing open vanish.
    {"<b>open", "[b|open]"},
    {"a</b>b</color></size>c", "abc"},
};

TEST(RichTextParser, TranslatesEveryTag) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(ParseRichText(c.markup, 36).Describe(), c.runs);
    }
}

TEST(RichTextParser, PlainTextDropsOnlyTheTags) {
    auto r = ParseRichText("Hi <b>you</b> <note> <sprite=0>!", 36);
    EXPECT_EQ(r.plain, "Hi you <note> \xEF\xBF\xBC!");
}

TEST(RichTextParser, LinksKnowTheirCharacters) {
    auto r = ParseRichText("<link=a>x\xC3\xA9</link> <b><link=b>z", 36);
    ASSERT_EQ(r.links.size(), 2u);
    EXPECT_EQ(r.links[0].id, "a");
    EXPECT_EQ(r.links[0].firstCharacter, 0);
    EXPECT_EQ(r.links[0].length, 2);  // "xé" is two characters, three bytes
    EXPECT_EQ(r.links[0].byteEnd, 3u);
    EXPECT_EQ(r.links[1].id, "b");
    EXPECT_EQ(r.links[1].firstCharacter, 3);
    EXPECT_EQ(r.links[1].length, 1);  // unclosed: to the end
}

}  // namespace
