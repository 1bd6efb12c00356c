/*
 * Pins down how anchors, pivot, position, size delta and scale combine into a world rectangle on a
 * 1080 x 2160 canvas whose y grows upwards. A table of parent-to-child chains covers the static
 * geometry, with the last link of each chain measured. The single tests then cover changes: a
 * resized parent reaching its descendants, setters converting between canvas, parent and anchor
 * space, and the world's version counter standing still when a setter receives the value already
 * held.
 */
#include <array>

#include "UiTestKit.h"

using namespace host;
using ui_test::ExpectRect;
using ui_test::MakeRect;

namespace {

// On each axis the size is the parent's size times (anchorMax - anchorMin), plus sizeDelta. The
// position is the offset of the pivot from its reference point between the anchors.
struct Placement {
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Has a default so that a row of the table can leave it out; it multiplies the rectangle about
    // the pivot and carries over to children.
    Vec3 scale{1, 1, 1};
};

struct Case {
    const char* what;
    // Must hold at least one placement, since the test measures the object made last.
    std::vector<Placement> chain;  // root first; the last one is measured
    Rect world;
};

class RectTransformTable : public ui_test::UiTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RectTransformTable, WorldRectangleMatchesHandComputation) {
    const Case& c = GetParam();
    Object* at = nullptr;
    // The first placement has no parent and is laid out against the canvas; each object made then
    // becomes the parent of the next.
    for (const Placement& p : c.chain) {
        at = MakeRect("r", at, p.anchorMin, p.anchorMax, p.pivot, p.position, p.sizeDelta);
        at->transform()->SetLocalScale(p.scale);
    }
    ExpectRect(at->transform()->worldRect(), c.world);
}

const Vec2 kMid{0.5f, 0.5f};
// A 400 x 400 box in the middle of the canvas: x 340..740, y 880..1280.
const Placement kBox400{kMid, kMid, kMid, {0, 0}, {400, 400}};

// In the scaled parent case the child's pivot lies 10 * 2 = 20 right of the centre, at 560, and
// its size doubles to 100, so x is 560 - 50 = 510. In the three level case the middle box is inset
// by 50 on each side, to x 390..690 and y 930..1230; the last box hangs in its bottom-right
// corner, at x 690 - 30 = 660.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTable,
    ::testing::Values(
        Case{"centred root", {{kMid, kMid, kMid, {0, 0}, {200, 100}}}, {440, 1030, 200, 100}},
        Case{"root filling the canvas", {{{0, 0}, {1, 1}, kMid, {0, 0}, {0, 0}}}, {0, 0, 1080, 2160}},
        Case{"stretched root with a margin",
             {{{0, 0}, {1, 1}, kMid, {0, 0}, {-80, -40}}},
             {40, 20, 1000, 2120}},
        Case{"bottom-left corner", {{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}}, {10, 20, 100, 50}},
        Case{"top-right corner, y grows up",
             {{{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}},
             {970, 2090, 100, 50}},
        Case{"pivot moves the rectangle", {{kMid, kMid, {1, 0}, {0, 0}, {100, 100}}}, {440, 1080, 100, 100}},
        Case{"quarter anchors in a 400 box",
             {kBox400, {{0.25f, 0.25f}, {0.75f, 0.75f}, kMid, {0, 0}, {0, 0}}},
             {440, 980, 200, 200}},
        Case{"horizontal stretch only",
             {kBox400, {{0, 0.5f}, {1, 0.5f}, kMid, {0, 0}, {-40, 60}}},
             {360, 1050, 360, 60}},
        Case{"top band of a parent",
             {kBox400, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}}},
             {340, 1220, 400, 50}},
        Case{"scaled parent",
             {{kMid, kMid, kMid, {0, 0}, {100, 100}, {2, 2, 1}}, {kMid, kMid, kMid, {10, 0}, {50, 50}}},
             {510, 1030, 100, 100}},
        Case{"own scale around the pivot",
             {{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 40}, {2, 0.5f, 1}}},
             {100, 100, 100, 20}},
        Case{"three levels",
             {kBox400,
              {{0, 0}, {1, 1}, kMid, {0, 0}, {-100, -100}},
              {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30}}},
             {660, 930, 30, 30}}),
    [](const auto& p) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so two descriptions must not differ in punctuation alone.
        std::string n = p.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

using RectTransformTest = ui_test::UiTest;

TEST_F(RectTransformTest, ParentSizeChangesReachStretchedChildren) {
    Object* parent = MakeRect("p", nullptr, kMid, kMid, kMid, {0, 0}, {400, 400});
    Object* child = MakeRect("c", parent, {0, 0}, {1, 1}, kMid, {0, 0}, {-20, -20});
    Object* grandchild = MakeRect("g", child, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    // The parent now spans x 240..840 and y 980..1180. The child stays 10 inside every edge, and
    // the grandchild takes the left half of the child's 580.
    parent->transform()->SetSizeDelta({600, 200});
    ExpectRect(child->transform()->worldRect(), {250, 990, 580, 180});
    ExpectRect(grandchild->transform()->worldRect(), {250, 990, 290, 180});
}

TEST_F(RectTransformTest, SettersKeepTheirEngineMeaning) {
    Object* parent = MakeRect("p", nullptr, kMid, kMid, kMid, {0, 0}, {400, 400});
    parent->transform()->SetLocalScale({2, 2, 1});
    RectTransform* t = MakeRect("c", parent, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 100})->transform();

    // Width with stretched anchors lands in sizeDelta, the anchors stay.
    t->SetWidth(300);
    // The anchors already span the parent's 400, so 300 is reached with 300 - 400 = -100. Sizes
    // are in local units, which the parent's scale of 2 does not touch.
    EXPECT_EQ(t->sizeDelta().x, -100);
    EXPECT_EQ(t->rect().width, 300);
    EXPECT_EQ(t->anchorMax(), (Vec2{1, 0}));

    // Position is the pivot on the canvas; setting it moves the pivot there through the scale.
    t->SetPosition({600, 700, 0});
    EXPECT_NEAR(t->position().x, 600, 1e-3);
    EXPECT_NEAR(t->position().y, 700, 1e-3);
    // In the parent: ((600 - 540) / 2, (700 - 1080) / 2) = (30, -190); the anchor corner is (-200, -200).
    EXPECT_NEAR(t->localPosition().y, -190, 1e-3);
    // With the pivot at the left edge the offset counts from the left anchor: 30 - (-200) = 230.
    EXPECT_NEAR(t->anchoredPosition().x, 230, 1e-3);

    // Offsets are the corners relative to the anchors.
    t->SetOffsetMin({10, 20});
    t->SetOffsetMax({-30, 140});
    EXPECT_EQ(t->rect().width, 400 - 40);
    // Both anchors lie on the parent's bottom edge, so the height is just the distance between the
    // offsets, 140 - 20. The width also loses 10 and 30 from the anchored 400.
    EXPECT_EQ(t->rect().height, 120);
    EXPECT_EQ(t->offsetMin(), (Vec2{10, 20}));

    // Points round-trip between canvas and local space.
    Vec2 local = t->InverseTransformPoint({500, 600});
    Vec2 back = t->TransformPoint(local);
    EXPECT_NEAR(back.x, 500, 1e-3);
    EXPECT_NEAR(back.y, 600, 1e-3);

    std::array<Vec3, 4> corners;
    t->GetWorldCorners(corners);
    Rect w = t->worldRect();
    // Corner 0 has to lie on the left edge and corner 2 on the top edge.
    EXPECT_NEAR(corners[0].x, w.xMin(), 1e-3);
    EXPECT_NEAR(corners[2].y, w.yMax(), 1e-3);
}

TEST_F(RectTransformTest, ChangesInvalidateTheFrameOnlyWhenSomethingMoves) {
    RectTransform* t = MakeRect("c", nullptr, kMid, kMid, kMid, {0, 0}, {10, 10})->transform();
    // Read after the object is made, so that building it plays no part in the comparison.
    uint64_t before = World::Get().version();
    t->SetSizeDelta({10, 10});
    t->SetAnchoredPosition({0, 0});
    EXPECT_EQ(World::Get().version(), before);
    t->SetAnchoredPosition({1, 0});
    // Only growth is required; by how much one change raises the counter is left open.
    EXPECT_GT(World::Get().version(), before);
}

}  // namespace
