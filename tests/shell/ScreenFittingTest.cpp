/*
 * Checks the components that derive rectangle sizes, grid cells, font sizes and aspect ratios from
 * their surroundings. The tests build small trees of panels, attach a fitting component, run a
 * frame and read the resulting geometry. A changed input shows only after another frame, so each
 * change is followed by one before the next check. Several fitters are shown to recompute when
 * their input changes, while ControlChildHeight sets its height a single time.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "shell/ScreenFitting.h"

namespace {

struct ScreenFittingTest : testing::Test {
    testing_support::HostFixture host;
    host::Object* Panel(const std::string& name, host::Object* parent, float w, float h) {
        host::Object* o = host::Object::Create(name, parent);
        o->transform()->SetSizeDelta({w, h});
        return o;
    }
    // Reads the resolved rectangle, not the size delta that Panel wrote.
    static float H(host::Object* o) { return o->transform()->rect().height; }
    static float W(host::Object* o) { return o->transform()->rect().width; }
};

// The cell width is the grid's width divided by AppNumsInRow: 1080 / 4 = 270 and 720 / 3 = 240.
TEST_F(ScreenFittingTest, GridCellsShareTheWidthAmongARowsApps) {
    struct Case {
        float width;
        int perRow;
        float cell;
    } cases[] = {{1080, 1, 1080}, {1080, 4, 270}, {720, 4, 180}, {720, 3, 240}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Empties the world, so the grid and fitter of the previous case take no part in this one.
        host::World::Reset();
        host::Object* grid = Panel("Grid", nullptr, c.width, 600);
        auto* layout = grid->AddComponent<host::GridLayoutGroup>();
        // The width of 10 must be replaced by the fitter; the height of 222 must be left as it is.
        layout->cellSize = {10, 222};
        auto* fit = grid->AddComponent<SetChildWidth>();
        fit->Grid_lg = layout;
        fit->AppNumsInRow = c.perRow;
        host.runner.Frame();
        EXPECT_FLOAT_EQ(layout->cellSize.x, c.cell);
        EXPECT_FLOAT_EQ(layout->cellSize.y, 222);
    }
}

TEST_F(ScreenFittingTest, VerticalHeightAddsTheShownChildrenAndRespectsTheMinimum) {
    host::Object* list = Panel("List", nullptr, 500, 10);
    auto* fit = list->AddComponent<VerticalLayoutHeight>();
    host::Object* a = Panel("A", list, 500, 100);
    Panel("B", list, 500, 50);
    host::Object* hidden = Panel("Hidden", list, 500, 70);
    hidden->SetActive(false);
    host.runner.Frame();
    // 100 + 50: the hidden child's 70 is not counted, and the list's own starting height of 10 has
    // no effect.
    EXPECT_FLOAT_EQ(H(list), 150);
    host::Object* floor = Panel("Floor", nullptr, 10, 400);
    // The minimum is the height of another rectangle. The children still add up to 150, so the 400
    // wins.
    fit->minHeight = floor->transform();
    host.runner.Frame();
    EXPECT_FLOAT_EQ(H(list), 400);
    fit->minHeight = nullptr;
    // Without a minimum or a shown child the sum is 0, and the list must shrink to that instead of
    // keeping its last height of 400.
    for (host::Object* child : list->Children()) child->SetActive(false);
    host.runner.Frame();
    EXPECT_FLOAT_EQ(H(list), 0);
    (void)a;
}

TEST_F(ScreenFittingTest, AWindowFollowsItsLabelButNeverOutgrowsItsParent) {
    host::Object* parent = Panel("Parent", nullptr, 600, 400);
    host::Object* window = Panel("Window", parent, 10, 100);
    auto* label = Panel("Text", window, 10, 100)->AddComponent<host::Label>();
    label->SetFontSize(40);
    auto* fit = window->AddComponent<ResizeWindowWidth>();
    fit->text = label;
    fit->window = window->transform();
    fit->offset = 48;
    label->SetText("Hi");
    host.runner.Frame();
    // Preferred width plus the offset. The check after it makes sure that this case stays below
    // the parent's 600 and so is not the capped one.
    EXPECT_FLOAT_EQ(W(window), label->preferredWidth() + 48);
    EXPECT_LT(W(window), 600);
    label->SetText("A sentence far too long to sit on one line of a six hundred unit window");
    host.runner.Frame();
    EXPECT_FLOAT_EQ(W(window), 600);
}

TEST_F(ScreenFittingTest, HeightsFollowLabelsTargetsAndTheRestOfTheParent) {
    // The label's preferred height plus the offset, into the layout element or the rectangle.
    host::Object* bubble = Panel("Bubble", nullptr, 500, 10);
    auto* label = Panel("Text", bubble, 500, 10)->AddComponent<host::Label>();
    label->SetText("one\ntwo\nthree");
    auto* element = bubble->AddComponent<host::LayoutElement>();
    auto* resize = bubble->AddComponent<ResizeWindow>();
    resize->text = label;
    resize->layout = element;
    resize->offset = 20;
    host.runner.Frame();
    EXPECT_FLOAT_EQ(element->preferredHeight, label->preferredHeight() + 20);
    // Sends the same sum to the element's minHeight instead of its preferredHeight.
    resize->MinHeight = true;
    host.runner.Frame();
    EXPECT_FLOAT_EQ(element->minHeight, label->preferredHeight() + 20);
    // MinHeight is still set, yet the sum now goes to the rectangle itself.
    resize->NotUseLayoutElement = true;
    host.runner.Frame();
    EXPECT_FLOAT_EQ(H(bubble), label->preferredHeight() + 20);

    // Never lower than the icon plus 24, taller when its own content asks for it.
    host::Object* icon = Panel("Icon", nullptr, 100, 100);
    host::Object* row = Panel("Row", nullptr, 500, 10);
    auto* rowElement = row->AddComponent<host::LayoutElement>();
    auto* follow = row->AddComponent<ChangeWithIconHeight>();
    follow->targetTransform = icon->transform();
    follow->offset = 0.5f;
    rowElement->preferredHeight = 10;
    host.runner.Frame();
    // 100 + 24 = 124 beats the row's preferred height of 10, and the result is also kept in
    // DefaultHeight.
    EXPECT_FLOAT_EQ(H(row), 124);
    EXPECT_FLOAT_EQ(follow->DefaultHeight, 124);
    rowElement->preferredHeight = 200;
    host.runner.Frame();
    // 200 is above the default of 124, so the height becomes 124 * 0.5 + 200 = 262. Here offset is
    // a factor on DefaultHeight, unlike in ResizeWindow, where it is added in units.
    EXPECT_FLOAT_EQ(H(row), 124 * 0.5f + 200);

    // What the other shown children leave of the parent.
    host::Object* page = Panel("Page", nullptr, 500, 1000);
    Panel("Header", page, 500, 200);
    host::Object* rest = Panel("Rest", page, 500, 10);
    rest->AddComponent<FillRestHeight>();
    Panel("Footer", page, 500, 300);
    Panel("Gone", page, 500, 100)->SetActive(false);
    host.runner.Frame();
    // 1000 - 200 - 300 = 500. The inactive panel takes nothing, the filler's own 10 is not
    // subtracted, and the footer counts although it was added after the filler.
    EXPECT_FLOAT_EQ(H(rest), 500);

    // Height from width, once.
    host::Object* picture = Panel("Picture", nullptr, 400, 10);
    picture->AddComponent<ControlChildHeight>()->m_aspectRatio = 0.5f;
    host.runner.Frame();
    // The ratio is height over width: 400 * 0.5 = 200.
    EXPECT_FLOAT_EQ(H(picture), 200);
    picture->transform()->SetSizeDelta({800, 200});
    host.runner.Frame();
    // Applying the ratio again would give 800 * 0.5 = 400, so an unchanged 200 shows that the
    // later width is ignored.
    EXPECT_FLOAT_EQ(H(picture), 200);
}

TEST_F(ScreenFittingTest, FontSizesFollowWidthOrLines) {
    host::Object* title = Panel("Title", nullptr, 500, 100);
    auto* label = title->AddComponent<host::Label>();
    auto* byWidth = title->AddComponent<ResizeFontByWidth>();
    byWidth->text = label;
    byWidth->wordCount = 10;
    host.runner.Frame();
    EXPECT_FLOAT_EQ(label->fontSize(), 120);
    // Both components set the font size of the same label, so the first has to be gone before the
    // next frame or it could overwrite the second one's result.
    host::DestroyImmediate(byWidth);
    title->AddComponent<ResizeFontWithLine>()->Lines = 2;
    host.runner.Frame();
    // The height is shared among the lines and then scaled: 100 / 2 * 0.893 = 44.65. The component
    // is given no label and works on the one beside it.
    EXPECT_FLOAT_EQ(label->fontSize(), 100 / 2.f * 0.893f);
}

TEST_F(ScreenFittingTest, APicturesOwnProportionsDriveTheFitter) {
    host::Object* o = Panel("Picture", nullptr, 300, 300);
    auto* image = o->AddComponent<host::Image>();
    auto* fitter = o->AddComponent<host::AspectRatioFitter>();
    o->AddComponent<AspectRatioCorrector>();
    fitter->aspectRatio = 1;
    host.runner.Frame();
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 1);  // no picture: left alone
    image->SetSprite(host::Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100"/></svg>)"));
    host.runner.Frame();
    // Width over height, 200 / 100, the inverse of m_aspectRatio above. The panel is square, so
    // the 2 can only come from the picture.
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 2);
}

}  // namespace
