/*
 * Checks the layout components by the rectangles they produce. Each test hangs children under one
 * shared container, sets public fields on a layout component, lets the layout run and compares
 * positions and sizes with numbers worked out by hand. Most tests then change a field and lay out
 * again, so later expectations build on the state left by earlier ones. World y grows upwards,
 * which gives the first child of a vertical group the highest y.
 */
#include "UiTestKit.h"

using namespace host;
using ui_test::ExpectRect;
using ui_test::MakeBox;
using ui_test::MakeRect;

namespace {

// A 400 x 600 container in the canvas centre: x 340..740, y 780..1380.
class LayoutTest : public ui_test::UiTest {
protected:
    Object* container = MakeBox("List", nullptr, {0, 0}, {400, 600});
    // A value of -1 means the element states no such height. With only a minimum given, as for B
    // below, the minimum also serves as the preferred height.
    Object* Child(const char* name, float minHeight = -1, float preferredHeight = -1) {
        Object* o = Object::Create(name, container);
        auto* e = o->AddComponent<LayoutElement>();
        e->minHeight = minHeight;
        e->preferredHeight = preferredHeight;
        return o;
    }
    // Changed fields show in the rectangles once a frame has run, so call this between a change
    // and the expectations about it.
    void Layout() { host.runner.Frame(); }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    auto* group = container->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: x starts at 340 + 10 and the width is 400 - 10 - 20 =
    // 370.
    group->padding = {10, 20, 30, 0};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    Object* a = Child("A", -1, 100);
    Object* b = Child("B", 40);
    Object* hidden = Child("Hidden", -1, 70);
    hidden->SetActive(false);
    Object* c = Child("C", 20, 60);
    Layout();
    // Widths fill the padding; heights are the preferred ones, top to bottom.
    ExpectRect(a->transform()->worldRect(), {350, 1380 - 30 - 100, 370, 100});
    // A ends at 1250 and the spacing puts B's top at 1245. C then starts at 1205 - 5 = 1200, so
    // the inactive child between them takes neither height nor a gap.
    ExpectRect(b->transform()->worldRect(), {350, 1245 - 40, 370, 40});
    ExpectRect(c->transform()->worldRect(), {350, 1200 - 60, 370, 60});
    EXPECT_FLOAT_EQ(group->preferredHeight(), 30 + 100 + 5 + 40 + 5 + 60);

    // Switching a layout element off hands the child back to the group's rules (no size).
    a->GetComponent<LayoutElement>()->SetEnabled(false);
    Layout();
    EXPECT_FLOAT_EQ(a->transform()->rect().height, 0);
    // A has shrunk to nothing at 1350 but is still a member of the group, so its gap of 5 remains.
    EXPECT_NEAR(b->transform()->worldRect().yMax(), 1350 - 5, 0.01f);
    a->GetComponent<LayoutElement>()->SetEnabled(true);
    hidden->SetActive(true);
    Layout();
    EXPECT_FLOAT_EQ(a->transform()->rect().height, 100);
    EXPECT_NEAR(hidden->transform()->worldRect().yMax(), 1200, 0.01f);
}

TEST_F(LayoutTest, VerticalGroupSharesSpareAndMissingSpace) {
    auto* group = container->AddComponent<VerticalLayoutGroup>();
    Object* a = Child("A", 100, 200);
    Object* b = Child("B", 100, 200);
    Layout();  // force-expand: the 200 spare units go half and half
    // Both prefer 200, which leaves 600 - 400 = 200 over; each gets 100 of it on top.
    EXPECT_FLOAT_EQ(a->transform()->rect().height, 300);
    EXPECT_FLOAT_EQ(b->transform()->rect().height, 300);
    group->childForceExpandHeight = false;
    container->transform()->SetHeight(300);
    Layout();  // between minimum (200 in total) and preferred (400): halfway
    // (300 - 200) / (400 - 200) = 0.5, so each child gets 100 + 0.5 * 100 = 150.
    EXPECT_FLOAT_EQ(a->transform()->rect().height, 150);
    group->childControlHeight = false;
    // With height control off the group only positions its children, so the size set here must
    // survive the next layout.
    a->transform()->SetSizeDelta({0, 80});
    Layout();  // children keep their own heights, still stacked
    EXPECT_FLOAT_EQ(a->transform()->rect().height, 80);
    EXPECT_NEAR(b->transform()->worldRect().yMax(), a->transform()->worldRect().yMin(), 0.01f);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTheLabelsItHolds) {
    auto* group = container->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    // The fitter sits on the same object as the group and takes over the group's preferred height,
    // which in turn comes from the label.
    container->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Object* text = Object::Create("Text", container);
    auto* label = text->AddComponent<Label>();
    label->SetText("One line");
    Layout();
    float one = container->transform()->rect().height;
    EXPECT_NEAR(one, label->preferredHeight(), 0.01f);
    label->SetText("A much longer text that has to wrap over several lines in a 400 unit wide box");
    Layout();
    // The bound asks for clearly more than two lines without fixing where the font breaks the
    // text.
    EXPECT_GT(container->transform()->rect().height, 2.5f * one);
    EXPECT_NEAR(text->transform()->rect().width, 400, 0.01f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheTopLeft) {
    auto* grid = container->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Object::Create("Cell", container));
    Layout();
    ExpectRect(cells[0]->transform()->worldRect(), {340, 1300, 100, 80});
    // A column step is 100 + 10, so the third cell starts at 340 + 220; a row step is 80 + 20,
    // which puts the fourth cell 100 lower.
    ExpectRect(cells[2]->transform()->worldRect(), {560, 1300, 100, 80});
    ExpectRect(cells[3]->transform()->worldRect(), {340, 1200, 100, 80});
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 180);
    grid->childAlignment = TextAnchor::UpperCenter;
    Layout();  // three columns take 320 of 400: centred, 40 each side
    EXPECT_NEAR(cells[0]->transform()->worldRect().x, 380, 0.01f);
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    grid->childAlignment = TextAnchor::UpperLeft;
    grid->cellSize = {190, 80};
    Layout();  // two columns fit in 400
    // Two cells need 190 + 10 + 190 = 390 and a third would not fit, so the third cell opens the
    // second row.
    EXPECT_NEAR(cells[2]->transform()->worldRect().yMax(), 1380 - 100, 0.01f);
}

TEST_F(LayoutTest, AspectRatioFitterKeepsTheShape) {
    Object* pic = Object::Create("Pic", container);
    auto* fit = pic->AddComponent<AspectRatioFitter>();
    fit->aspectRatio = 2;
    fit->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    Layout();
    // The full width of 400 at ratio 2 gives a height of 200, centred on y 1080.
    ExpectRect(pic->transform()->worldRect(), {340, 980, 400, 200});
    fit->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    Layout();
    // Here the height of 600 decides: the width becomes 1200 and spills over both sides, from 540
    // - 600 = -60.
    ExpectRect(pic->transform()->worldRect(), {-60, 780, 1200, 600});
    fit->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    // The previous mode left the picture 1200 wide; stretching gives it the parent's 400 again,
    // from which the height of 200 follows.
    pic->transform()->Stretch();
    Layout();
    EXPECT_FLOAT_EQ(pic->transform()->rect().height, 200);
}

TEST_F(LayoutTest, ImmediateRebuildPlacesChildrenWithoutAFrame) {
    auto* group = container->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    Object* a = Child("A", -1, 50);
    Object* b = Child("B", -1, 50);
    // The rebuild finishes before it returns, so the positions can be read straight away.
    LayoutRebuilder::ForceRebuildLayoutImmediate(container->transform());
    EXPECT_NEAR(b->transform()->worldRect().yMax(), a->transform()->worldRect().yMin(), 0.01f);
}

}  // namespace
