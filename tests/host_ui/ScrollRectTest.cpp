/*
 * Drives a ScrollRect by wheel, drag, flick and direct setting, and reads the result from the
 * content's vertical offset. That offset is 0 with the top of the list showing and 1000 - 400 =
 * 600 at the bottom, whereas the normalised position runs the other way, from 1 to 0. Input takes
 * effect when a frame runs, so a frame separates each action from its check.
 */
#include "UiTestKit.h"
#include "host/input/Input.h"

using namespace host;
using ui_test::MakeBox;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

namespace {

// A 400-high viewport in the canvas centre (y 880..1280) with a 1000-high list pinned at its top.
class ScrollRectTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        Object* canvas = MakeCanvas();
        Object* view = MakeBox("View", canvas, {0, 0}, {600, 400});
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        // Anchored and pivoted at the view's top edge, so the offset starts at 0 and grows as the
        // content moves up.
        content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000})->transform();
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        // Without it the content stops where the drag leaves it, which allows exact expectations;
        // the flick test turns it back on.
        scroll->inertia = false;
        Object* row = MakeRect("Row", content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 100});
        row->AddComponent<Image>();
        row->AddComponent<Button>()->onClick.AddListener([this] { ++rowClicks; });
    }
    float y() const { return content->anchoredPosition().y; }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int rowClicks = 0;
};

TEST_F(ScrollRectTest, NormalisedPositionIsClampedAndRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top of the list showing
    // The offset is (1 - value) * 600 with the value first limited to 0..1: 0.25 gives 450, and 2
    // counts as 1.
    const std::pair<float, float> cases[] = {{0, 600}, {0.25f, 450}, {1, 0}, {2, 0}, {-1, 600}, {0.5f, 300}};
    for (auto [value, expected] : cases) {
        SCOPED_TRACE(value);
        scroll->SetVerticalNormalizedPosition(value);
        EXPECT_NEAR(y(), expected, 0.01f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), Clamp01(value), 1e-4f);
    }
}

TEST_F(ScrollRectTest, WheelAndDragMoveTheContentWithinBounds) {
    scroll->scrollSensitivity = 50;
    // Two notches at a sensitivity of 50 move the content by 100.
    Input::QueueWheel({540, 1080}, {0, -2});  // two notches towards the user: further down the list
    host.runner.Frame();
    EXPECT_NEAR(y(), 100, 0.01f);
    // Ten notches back would lead to 100 - 500 = -400.
    Input::QueueWheel({540, 1080}, {0, 10});
    host.runner.Frame();
    EXPECT_NEAR(y(), 0, 0.01f);               // never above the top
    Input::QueueWheel({540, 1500}, {0, -2});  // outside the view: nothing scrolls
    host.runner.Frame();
    EXPECT_NEAR(y(), 0, 0.01f);

    Input::Drag({540, 900}, {540, 1150});
    host.runner.Frame();
    EXPECT_NEAR(y(), 250, 0.01f);
    // Another 900 on top of the 250 would give 1150, far beyond the limit of 600.
    Input::Drag({540, 900}, {540, 1800});
    host.runner.Frame();
    EXPECT_NEAR(y(), 600, 0.01f);  // never past the bottom
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    Input::Drag({540, 1130}, {540, 1230});  // starts on the row (y 1080..1180)
    host.runner.Frame();
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(y(), 100, 0.01f);
    // After moving by 100 the row spans y 1180..1280, so this hits its middle. It shows that the
    // button still works after the drag.
    Input::TapAt({540, 1230});  // the row moved up with the content
    host.runner.Frame();
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(ScrollRectTest, ContentThatShrinksIsPulledBackAndShortContentStaysAtTheTop) {
    scroll->SetVerticalNormalizedPosition(0);
    // At the bottom the offset was 600, but a height of 500 leaves only 500 - 400 = 100 to scroll.
    content->SetHeight(500);
    host.runner.Frame();
    EXPECT_NEAR(y(), 100, 0.01f);
    content->SetHeight(300);
    host.runner.Frame();
    EXPECT_NEAR(y(), 0, 0.01f);
    // Asks for the bottom, but content of 300 in a view of 400 has no scroll range, so the offset
    // must stay 0.
    scroll->SetVerticalNormalizedPosition(0);
    host.runner.Frame();
    EXPECT_NEAR(y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterAFlickAndComesToRest) {
    scroll->inertia = true;
    Input::QueuePointerDown({540, 900});
    host.runner.Frame();
    // One move of 40 per frame gives the scroller a steady speed to carry on with.
    for (int i = 1; i <= 4; ++i) {
        Input::QueuePointerMove({540, 900.f + 40 * i});
        host.runner.Frame();
    }
    // Released where the last move ended, 900 + 160, so the release itself adds no movement.
    Input::QueuePointerUp({540, 1060});
    host.runner.Frame();
    float released = y();
    host.runner.Frames(10);
    EXPECT_GT(y(), released);
    host.runner.RunFor(5);
    // Exactly zero is required: the speed must be cut off in the end, not just fade towards
    // nothing.
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(y(), 600.01f);
}

}  // namespace
