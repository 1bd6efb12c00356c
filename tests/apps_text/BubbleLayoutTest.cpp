/*
 * Checks the layout arithmetic of the message bubbles and of the choice buttons under them, with
 * sizes small enough to work out by hand. Bubble builds a bubble from its pieces in a fixed child
 * order, sets the reference sizes and calls ResizeBubble, after which the tests read sizes and
 * positions back from the pieces. The bubble tests need no frames because that call does the whole
 * layout; the buttons resize themselves while frames run. Reference sizes are for a screen of 1080
 * by 2160, and other screens scale from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestSupport.h"
#include "apps/text/ResizeChoiceButtons.h"
#include "apps/text/TextMessageController.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace {

using host::Object;

// A screen of a given size with the list inside it, as the bubble's parent's parent.
Object* Screen(float width, float height) {
    // The list is returned, not the screen: a bubble is created under the list and takes its scale
    // from the screen one level further up. Stretching gives the list the same size.
    Object* screen = Object::Create("Screen");
    screen->transform()->SetSizeDelta({width, height});
    Object* list = Object::Create("List", screen);
    list->transform()->Stretch();
    return list;
}

// The order is the child order of a bubble, and the index is shared by Piece, the expected table
// and the mirror list, so a change here has to be made in those too. The label comes last, at
// index 7.
const char* kPieces[] = {"top",      "middle",     "bottom",      "topLeft",
                         "topRight", "bottomLeft", "bottomRight", "text"};

// A bubble like the layout's: seven pieces and the label, reference sizes chosen so the narrow
// clamp can bite (a small indent) and left and right differ (so a swap would show).
TextMessageController* Bubble(Object* list, bool player, const std::string& text, float left = 40,
                              float right = 40) {
    Object* root = Object::Create("Bubble", list);
    auto* c = root->AddComponent<TextMessageController>();
    c->defaultTopHeight = 30;
    c->defaultBottomHeight = 50;
    c->defaultLeftWidth = left;
    c->defaultRightWidth = right;
    c->defaultIndent = 8;
    c->defaultBubbleWidth = 600;
    c->defaultEdgeSpace = 48;
    c->defaultVertSpace = 20;
    c->defaultScreenWidth = 1080;
    c->defaultScreenHeight = 2160;
    // Both flags are set together, so these tests cover a player's bubble on the right and a
    // contact's on the left.
    c->fromPlayer = player;
    c->onRight = player;
    for (int i = 0; i < 7; ++i) Object::Create(kPieces[i], root);
    Object* message = Object::Create("text", root);
    // 584 is the widest bubble, 600, less the indent of 8 on both sides.
    message->transform()->SetSizeDelta({584, 60});
    auto* label = message->AddComponent<host::Label>();
    label->SetFontSize(40);
    label->SetText(text);
    // Called last because it measures the label's text and moves the pieces, which must all exist
    // by then.
    c->ResizeBubble();
    return c;
}

host::RectTransform* Piece(TextMessageController* c, int i) {
    return c->gameObject()->GetChild(size_t(i))->transform();
}
host::Vec2 Size(host::RectTransform* rt) { return {rt->rect().width, rt->rect().height}; }
host::Vec2 Pos(host::RectTransform* rt) { return rt->localPosition(); }

struct BubbleLayoutTest : testing::Test {
    testing_support::HostFixture host;
};

TEST_F(BubbleLayoutTest, WidthIsClampedBetweenTheCornersAndTheWidestBubble) {
    Object* list = Screen(1080, 2160);
    TextMessageController* word = Bubble(list, false, "a");
    // One letter needs less room than the two corners of 40, so the width stops at 80; a narrower
    // bubble would give the top and bottom pieces a negative width.
    EXPECT_FLOAT_EQ(word->bubbleWidth, 80);  // left + right corners
    const float oneLine = word->bubbleHeight;
    EXPECT_FLOAT_EQ(oneLine, word->messageText->preferredHeight() + 16);

    TextMessageController* essay =
        Bubble(list, false, std::string(40, 'w') + " and then some more words to wrap");
    EXPECT_FLOAT_EQ(essay->bubbleWidth, 600);
    EXPECT_GT(essay->bubbleHeight, oneLine * 1.5f);  // wrapped at the real width, so taller
    EXPECT_FLOAT_EQ(Size(Piece(essay, 7)).x, 600 - 16);
    // The middle piece fills what the top row of 30 and the bottom row of 50 leave over.
    EXPECT_FLOAT_EQ(Size(Piece(essay, 1)).y, essay->bubbleHeight - 30 - 50);
}

TEST_F(BubbleLayoutTest, PiecesFollowTheTableOnBothSides) {
    Object* list = Screen(1080, 2160);
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "contact");
        // Corners of 30 and 50 differ, so a left width used in place of a right one changes the
        // numbers.
        TextMessageController* c = Bubble(list, player, "Hello there", 30, 50);
        const float W = c->bubbleWidth, H = c->bubbleHeight;
        const float t = 30, b = 50, l = 30, r = 50, i = 8, e = 48;
        // Contact positions count from the list's left edge to a piece's left side, player
        // positions from the right edge to its right side, hence the negative x. For the player's
        // topLeft, the right side lies W - 30 further left than the bubble's own edge at -48,
        // which gives 30 - 48 - W. Downward is negative y, so the bottom row starts at b - H.
        struct Expect {
            host::Vec2 size, contact, player;
        } table[] = {
            {{W - l - r, t}, {l + e, 0}, {-(r + e), 0}},
            {{W, H - t - b}, {e, -t}, {-e, -t}},
            {{W - l - r, b}, {l + e, b - H}, {-(e + r), b - H}},
            {{l, t}, {e, 0}, {l - e - W, 0}},
            {{r, t}, {W + e - r, 0}, {-e, 0}},
            {{l, b}, {e, b - H}, {l - e - W, b - H}},
            {{r, b}, {W + e - r, b - H}, {-e, b - H}},
            {{W - 2 * i, H - 2 * i}, {e + i, -i}, {-(e + i), -i}},
        };
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(kPieces[k]);
            EXPECT_EQ(Size(Piece(c, k)), table[k].size);
            EXPECT_EQ(Pos(Piece(c, k)), player ? table[k].player : table[k].contact);
        }
    }
}

TEST_F(BubbleLayoutTest, TheSameTextMirrorsBetweenThePlayerAndAContact) {
    Object* list = Screen(1080, 2160);
    TextMessageController* mine = Bubble(list, true, "See you at ten");
    TextMessageController* theirs = Bubble(list, false, "See you at ten");
    EXPECT_EQ(mine->bubbleWidth, theirs->bubbleWidth);
    EXPECT_EQ(mine->bubbleHeight, theirs->bubbleHeight);
    // The match works because both corners default to 40 here; with unequal corners the mirrored
    // pieces would differ in width.
    const int mirror[] = {0, 1, 2, 4, 3, 6, 5, 7};  // left corners trade places with right ones
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(kPieces[k]);
        EXPECT_EQ(Size(Piece(mine, k)), Size(Piece(theirs, mirror[k])));
        const host::Vec2 a = Pos(Piece(mine, k)), b = Pos(Piece(theirs, mirror[k]));
        EXPECT_FLOAT_EQ(a.x, -b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
    }
}

TEST_F(BubbleLayoutTest, AWiderScreenScalesEverythingButTheGapFollowsTheHeight) {
    // The scale is width / 1080 and the gap is 20 × height / 2160. Doubling the width doubles the
    // sizes but leaves the gap at 20; doubling the height alone gives a gap of 40.
    struct Case {
        float width, height, scale, gap;
    } cases[] = {{1080, 2160, 1, 20}, {2160, 2160, 2, 20}, {1080, 4320, 1, 40}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.width)) + "x" + std::to_string(int(k.height)));
        TextMessageController* c = Bubble(Screen(k.width, k.height), false, "x");
        EXPECT_FLOAT_EQ(c->topHeight, 30 * k.scale);
        EXPECT_FLOAT_EQ(c->bottomHeight, 50 * k.scale);
        EXPECT_FLOAT_EQ(c->leftWidth, 40 * k.scale);
        EXPECT_FLOAT_EQ(c->indent, 8 * k.scale);
        EXPECT_FLOAT_EQ(c->edgeSpace, 48 * k.scale);
        EXPECT_FLOAT_EQ(c->messageText->fontSize(), 40 * k.scale);
        EXPECT_FLOAT_EQ(c->vertSpace, k.gap);
        EXPECT_FLOAT_EQ(c->bubbleWidth, 80 * k.scale);
    }
}

TEST_F(BubbleLayoutTest, TheFontScaleIsCutToAWholeSize) {
    TextMessageController* c = Bubble(Screen(1000, 2160), false, "x");  // 40 × 0.926 = 37.04
    EXPECT_FLOAT_EQ(c->messageText->fontSize(), 37);
}

struct ChoiceButtonsTest : testing::Test {
    testing_support::HostFixture host;
};

TEST_F(ChoiceButtonsTest, TwoButtonsShareAThousandWideScreenWithThreeMargins) {
    Object* screen = Object::Create("Screen");
    screen->transform()->SetSizeDelta({1000, 2000});
    Object* page = Object::Create("Page", screen);
    page->transform()->Stretch();
    Object* group = Object::Create("Choices", page);
    group->transform()->Stretch();
    auto make = [&](const char* name, bool button, int index) {
        Object* o = Object::Create(name, group);
        // With the pivot in the lower left corner, localPosition is that corner, measured from the
        // centre of the group.
        o->transform()->SetPivot({0, 0});
        auto* r = o->AddComponent<ResizeChoiceButtons>();
        r->marginSize = 0.05f;
        r->minHeight = 0.05f;
        r->maxHeight = 0.08f;
        r->button = button;
        r->index = index;
        r->defaultWidth = 1080;
        if (button) Object::Create("Label", o)->AddComponent<host::Label>()->SetFontSize(44);
        return o;
    };
    Object* panel = make("Panel", false, 0);
    Object* first = make("Choice1", true, 0);
    Object* second = make("Choice2", true, 1);
    host.runner.Frames(2);

    // The margin is 5 % of the width, 50, and is used vertically too: -500 + 50 = -450 and -1000 +
    // 50 = -950. Three margins leave 850, so a button is 425 wide and the second starts at -450 +
    // 425 + 50 = 25.
    EXPECT_EQ(first->transform()->localPosition(), (host::Vec3{-450, -950, 0}));
    EXPECT_EQ(second->transform()->localPosition(), (host::Vec3{25, -950, 0}));
    EXPECT_EQ(Size(first->transform()), (host::Vec2{425, 160}));  // 425 high, held to 8 % of 2000
    // The exact result is 40.74; the fraction is cut off, as with the bubble's font.
    EXPECT_FLOAT_EQ(first->GetChild(0)->GetComponent<host::Label>()->fontSizeMax(), 40);  // 1000 × 44 / 1080
    EXPECT_FLOAT_EQ(panel->transform()->rect().height, 0);  // measured, then closed
}

}  // namespace
