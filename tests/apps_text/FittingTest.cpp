/*
 * These tests put a label in a box of a chosen size, attach a fitting component, run a host frame
 * and read back the text and font size it left. Widths are measured from the label itself, so the
 * expected cuts do not depend on the font's real metrics. A frame has to pass between changing a
 * box and checking its label, because that is when the fitting happens. The initials test at the
 * end needs no frame: it calls SetInitial directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "apps/text/InitialControl.h"
#include "apps/text/LabelFitter.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace {

using host::Object;

struct FittingTest : testing::Test {
    testing_support::HostFixture host;

    // Returns the label without a fitter. The caller adds the component under test, so the text
    // and box are already in place at its first frame.
    host::Label* Preview(const std::string& text, float width, float height) {
        Object* o = Object::Create("Preview");
        o->transform()->SetSizeDelta({width, height});
        auto* label = o->AddComponent<host::Label>();
        label->SetFontSize(38);
        label->SetText(text);
        return label;
    }
    // The width "text" needs in this label's style, on one line.
    static float Width(host::Label* label, const std::string& text) {
        return label->GetPreferredValues(text).x;
    }
};

TEST_F(FittingTest, ATextTooWideIsCutCharacterByCharacterAndComesBackWhenTheBoxGrows) {
    host::Label* label = Preview("Hello wonderful world", 100, 46);
    auto* fitter = label->gameObject()->AddComponent<TextSizeControl>();
    // Room for "Hello..." but not for "Hello ...".
    const float box = (Width(label, "Hello...") + Width(label, "Hello ...")) / 2;
    label->transform()->SetSizeDelta({box, 46});
    host.runner.Frame();
    EXPECT_EQ(label->text(), "Hello...");
    // The component keeps the full message here while the label shows the cut one; without it the
    // missing letters could not come back.
    EXPECT_EQ(fitter->defaultText, "Hello wonderful world");

    // Half-way between two neighbouring cuts, the box clears "Hello wonder..." and is too narrow
    // for one more letter, with the same margin on both sides.
    const float wider = (Width(label, "Hello wonder...") + Width(label, "Hello wonderf...")) / 2;
    label->transform()->SetSizeDelta({wider, 46});
    host.runner.Frame();
    EXPECT_EQ(label->text(), "Hello wonder...");  // the full text back, then cut only as far as needed

    label->transform()->SetSizeDelta({Width(label, "Hello wonderful world") + 20, 46});
    host.runner.Frame();
    EXPECT_EQ(label->text(), "Hello wonderful world");
}

// The cut is the longest start of the message that fits with "...", found at the same place for
// accented letters and for a message far longer than any box; a box too small even for the dots
// keeps just them.
TEST_F(FittingTest, TheCutIsTheLongestStartThatFitsHoweverLongTheMessage) {
    // Whole sentences of 34 bytes are added until the size reaches 100000, which happens at 2942
    // copies, or 100028 bytes.
    std::string huge;
    while (huge.size() < 100000) huge += "Are you still coming on Saturday? ";
    const struct {
        const char* what;
        std::string text;
        std::string kept;  // the start that just fits; one more character would not
    } cases[] = {
        {"accented letters", "Élodie est déjà là, à côté", "Élodie est dé"},
        {"a hundred thousand characters", huge, "Are you still coming on Sat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::Label* label = Preview(c.text, 2000, 46);
        label->gameObject()->AddComponent<TextSizeControl>();
        // The font follows the box height, so a frame at height 46 comes before the widths are
        // measured. Widths taken at the starting size of 38 could put the box in the wrong place.
        host.runner.Frame();
        // Sizes are in UTF-8 bytes. "Élodie est dé" takes 15, the byte at index 15 is the plain
        // "j", and so the longer start has 16. A set high bit means a two-byte letter here, so the
        // character after "kept" must not need more than two bytes.
        const std::string longer = c.text.substr(0, c.kept.size() + (c.text[c.kept.size()] & 0x80 ? 2 : 1));
        const float box = (Width(label, c.kept + "...") + Width(label, longer + "...")) / 2;
        label->transform()->SetSizeDelta({box, 46});
        host.runner.Frame();
        EXPECT_EQ(label->text(), c.kept + "...");
        label->transform()->SetSizeDelta({Width(label, "...") / 2, 46});
        host.runner.Frame();
        EXPECT_EQ(label->text(), "...");
        // Removes the label now, so that the next case's frames run without this one's fitter.
        host::DestroyImmediate(label->gameObject());
    }
}

TEST_F(FittingTest, TheFontFollowsTheBoxHeight) {
    host::Label* label = Preview("Ann", 600, 46);
    label->gameObject()->AddComponent<TextSizeControl>();
    host.runner.Frame();
    const float atSmall = label->fontSize();
    EXPECT_LE(label->GetPreferredValues("Ann").y, 46);
    label->SetFontSize(atSmall + 1);
    EXPECT_GT(label->GetPreferredValues("Ann").y, 46);  // the largest size that fits
    // Undoes the probe one size up, so the next frame starts from the fitted size.
    label->SetFontSize(atSmall);

    label->transform()->SetSizeDelta({600, 92});
    host.runner.Frame();
    // The box doubles from 46 to 92. Asking for 1.7 times the size leaves room for rounding in the
    // fit.
    EXPECT_GT(label->fontSize(), atSmall * 1.7f);
    EXPECT_FALSE(label->enableWordWrapping());
}

TEST_F(FittingTest, ANewPreviewInTheSameBoxIsFittedToo) {
    host::Label* label = Preview("Hi", 300, 46);
    auto* fitter = label->gameObject()->AddComponent<TextSizeControl>();
    host.runner.Frame();
    EXPECT_EQ(label->text(), "Hi");
    label->SetText("A much longer preview than the box can hold");
    // Has to follow SetText: it makes the label's present text the new full message, which is then
    // cut from there.
    fitter->UpdateDefaultText();
    host.runner.Frame();
    EXPECT_LE(label->preferredWidth(), 300);
    EXPECT_EQ(label->text().substr(label->text().size() - 3), "...");
    EXPECT_EQ(fitter->defaultText, "A much longer preview than the box can hold");
}

TEST_F(FittingTest, TheShortenerKeepsItsFirstTextAndRunsOnlyWhenTheBoxChanges) {
    host::Label* label = Preview("Hello world", 1000, 46);
    auto* fitter = label->gameObject()->AddComponent<MessagePreviewShortener>();
    host.runner.Frame();
    EXPECT_EQ(label->text(), "Hello world");
    label->SetText("Changed and far too long for a tiny box like this one");
    host.runner.Frame();  // same box: no pass
    EXPECT_EQ(label->text(), "Changed and far too long for a tiny box like this one");
    // One unit of width is enough to count as a changed box. The pass starts from the recorded
    // text, so the one set in between is lost.
    label->transform()->SetSizeDelta({1001, 46});
    host.runner.Frame();
    EXPECT_EQ(label->text(), "Hello world");  // what it recorded at its first frame
    EXPECT_EQ(fitter->defaultText, "Hello world");
}

TEST(InitialControlTest, TakesTheFirstLetterOfTheFirstWords) {
    testing_support::HostFixture host;
    struct Case {
        const char* name;
        int max;
        const char* initials;
    } cases[] = {
        {"Ada Brook", 2, "AB"},     {"Mary Ann Lee", 2, "MA"}, {"Cher", 2, "C"},
        {"Mary Ann Lee", 5, "MAL"}, {"Ada  Brook", 2, "A"},  // the empty part between two spaces counts
        {"Élodie Ünal", 2, "ÉÜ"},   {"Ada Brook", 0, ""},      {"", 2, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Object* row = Object::Create("Row");
        auto* name = Object::Create("Name", row)->AddComponent<host::Label>();
        name->SetText(k.name);
        Object* letters = Object::Create("Initials", row);
        auto* own = letters->AddComponent<host::Label>();
        // The old text shows that the label is overwritten even when the result is empty, as with
        // a maximum of 0 or an empty name.
        own->SetText("old");
        auto* control = letters->AddComponent<InitialControl>();
        control->m_fullName = name;
        control->m_maxCount = k.max;
        control->SetInitial();
        EXPECT_EQ(own->text(), k.initials);
    }
}

}  // namespace
