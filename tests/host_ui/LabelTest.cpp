#include "UiTestKit.h"

using namespace host;
using ui_test::MakeBox;

namespace {

class LabelTest : public ui_test::UiTest {
protected:
    Label* MakeLabel(const std::string& text, Vec2 size = {600, 400}, float fontSize = 40) {
        Object* o = MakeBox("Label", nullptr, {0, 0}, size);
        auto* l = o->AddComponent<Label>();
        l->SetFontSize(fontSize);
        l->SetText(text);
        return l;
    }
    // The canvas point in the middle of a character.
    static Vec2 CharCentre(const Label* l, int index) {
        const CharacterInfo& c = l->textInfo().characterInfo.at(size_t(index));
        return l->transform()->TransformPoint((c.bottomLeft + c.topRight) * 0.5f);
    }
};

TEST_F(LabelTest, PreferredSizesGrowWithTheText) {
    Label* l = MakeLabel("Hi");
    float shortWidth = l->preferredWidth(), lineHeight = l->preferredHeight();
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(lineHeight, 40 * 0.9f);
    l->SetText("Hi there");
    EXPECT_GT(l->preferredWidth(), shortWidth);
    EXPECT_NEAR(l->preferredHeight(), lineHeight, 0.5f);
    l->SetText("Hi\nthere");
    EXPECT_NEAR(l->preferredHeight(), 2 * lineHeight, 1);
    l->SetFontStyle(FontStyles::Bold);
    float bold = l->preferredWidth();
    l->SetFontStyle(FontStyles::Normal);
    EXPECT_GT(bold, l->preferredWidth());
    l->SetFontSize(80);
    EXPECT_NEAR(l->preferredHeight(), 4 * lineHeight, 2);
    l->SetText("");
    EXPECT_EQ(l->preferredWidth(), 0);
    EXPECT_EQ(l->preferredHeight(), 0);
}

TEST_F(LabelTest, WrapsAtTheRectangleWidth) {
    const std::string text = "A long message that certainly needs more than one line in a narrow box";
    Label* l = MakeLabel(text, {300, 100});
    float oneLine = l->GetPreferredValues("A").y;
    EXPECT_GT(l->preferredWidth(), 300);  // unconstrained: all on one line
    EXPECT_GT(l->preferredHeight(), 3 * oneLine - 1);
    const TextInfo& info = l->textInfo();
    EXPECT_GE(info.lineCount, 3);
    for (const LineInfo& line : info.lineInfo) EXPECT_LE(line.width, 300.5f);
    EXPECT_EQ(info.characterCount, int(text.size()));

    // A wider box takes fewer lines; the height follows the width.
    float narrow = l->preferredHeight();
    l->transform()->SetSizeDelta({900, 100});
    EXPECT_LT(l->preferredHeight(), narrow);

    // Without wrapping the text stays on one line whatever the box.
    l->transform()->SetSizeDelta({300, 100});
    l->SetEnableWordWrapping(false);
    EXPECT_NEAR(l->preferredHeight(), oneLine, 0.5f);
    EXPECT_EQ(l->textInfo().lineCount, 1);

    // GetPreferredValues measures other text in the same style.
    l->SetEnableWordWrapping(true);
    Vec2 v = l->GetPreferredValues(text, 300, 0);
    EXPECT_NEAR(v.y, narrow, 0.5f);
    EXPECT_LE(v.x, 300.5f);
}

TEST_F(LabelTest, CharactersRunLeftToRightAndLinesDownward) {
    Label* l = MakeLabel("ab\ncd");
    const auto& ch = l->textInfo().characterInfo;
    ASSERT_EQ(ch.size(), 5u);
    EXPECT_LT(ch[0].topRight.x, ch[1].topRight.x + 0.01f);
    EXPECT_EQ(ch[0].lineNumber, 0);
    EXPECT_EQ(ch[3].lineNumber, 1);
    EXPECT_LT(ch[3].topRight.y, ch[0].bottomLeft.y + 0.5f);  // y grows upward
    EXPECT_FALSE(ch[2].isVisible);
    // Top-left alignment puts the first line at the top of the box.
    EXPECT_NEAR(ch[0].topRight.y, l->transform()->rect().yMax(), 1);
}

TEST_F(LabelTest, FindsTheLinkUnderATap) {
    // "Go here or there": links over "here" (3..6) and "there" (11..15).
    Label* l = MakeLabel("Go <link=home>here</link> or <link=away>there</link>");
    ASSERT_EQ(l->textInfo().linkCount, 2);
    EXPECT_EQ(l->textInfo().linkInfo[1].GetLinkID(), "away");
    EXPECT_EQ(l->FindIntersectingLink(CharCentre(l, 4)), 0);
    EXPECT_EQ(l->FindIntersectingLink(CharCentre(l, 12)), 1);
    EXPECT_EQ(l->FindIntersectingLink(CharCentre(l, 0)), -1);  // "G", beside the links
    EXPECT_EQ(l->FindIntersectingLink(CharCentre(l, 8)), -1);  // "or", between the links
    Vec2 last = CharCentre(l, 15);
    EXPECT_EQ(l->FindIntersectingLink({last.x + 120, last.y}), -1);  // past the end of the line
    EXPECT_EQ(l->FindIntersectingLink({last.x, last.y - 150}), -1);  // below the text

    // Moving the label moves its links with it.
    Vec2 before = CharCentre(l, 4);
    l->transform()->SetAnchoredPosition({-200, 300});
    EXPECT_EQ(l->FindIntersectingLink(before), -1);
    EXPECT_EQ(l->FindIntersectingLink(CharCentre(l, 4)), 0);
}

TEST_F(LabelTest, PlainModeShowsTheMarkup) {
    Label* l = MakeLabel("<b>x</b>");
    EXPECT_EQ(l->textInfo().characterCount, 1);
    l->SetRichText(false);
    EXPECT_EQ(l->textInfo().characterCount, 8);
}

TEST_F(LabelTest, AutoSizingPicksTheLargestSizeThatFits) {
    Label* l = MakeLabel("Several words that will not fit at the largest size", {400, 120});
    l->SetEnableAutoSizing(true);
    l->SetFontSizeMin(10);
    l->SetFontSizeMax(100);
    float size = l->effectiveFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 100);
    EXPECT_LE(l->preferredHeight(), 120.5f);
    l->transform()->SetSizeDelta({800, 240});
    EXPECT_GT(l->effectiveFontSize(), size);
    l->SetText("Hi");
    EXPECT_EQ(l->effectiveFontSize(), 100);
}

}  // namespace
