#include <algorithm>
#include <map>

#include "UiTestKit.h"
#include "host/input/Input.h"
#include "host/input/KeyboardFocus.h"
#include "host/render/Renderer.h"
#include "host/ui/BackControl.h"
#include "host/ui/FocusRing.h"
#include "host/ui/NewestFirst.h"

using namespace host;
using ui_test::MakeBox;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

namespace {

// A screen with two back controls on top (one inside a page), a row of two buttons, one below,
// a disabled one, one hidden under a cover, and a list with one row in view and one below it.
class KeyboardFocusTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        page = MakeBox("Page", canvas, {0, 0}, {1080, 2160});
        Object* bar = MakeBox("Bar", page, {0, 0}, {1080, 2160});
        MakeButton("PageBack", bar, {-400, 900})->gameObject()->AddComponent<BackControl>();
        MakeButton("Close", canvas, {400, 900})->gameObject()->AddComponent<BackControl>();
        MakeButton("B", canvas, {300, 600});
        MakeButton("A", canvas, {-300, 600});
        MakeButton("C", canvas, {0, 200});
        MakeButton("Off", canvas, {0, 0})->SetInteractable(false);
        MakeButton("Hidden", canvas, {0, -200});
        MakeBox("Cover", canvas, {0, -200}, {400, 200})->AddComponent<Image>();

        Object* view = MakeBox("List", canvas, {0, -600}, {600, 400});
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000})->transform();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->inertia = false;
        for (auto [name, y] : {std::pair{"Row1", -50.f}, std::pair{"Row2", -750.f}}) {
            Object* row = MakeRect(name, content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, 100});
            Clickable(row);
        }
        host.runner.Frame();
    }
    Button* MakeButton(const char* name, Object* parent, Vec2 at) {
        return Clickable(MakeBox(name, parent, at, {200, 120}));
    }
    Button* Clickable(Object* o) {
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this, name = o->name()] { ++clicks[name]; });
        return b;
    }
    std::string Press(KeyCode key) {
        Input::PressKey(key);
        host.runner.Frame();
        Button* b = KeyboardFocus::Focused();
        return b && KeyboardFocus::RingShown() ? b->gameObject()->name() : "<none>";
    }
    Object* Find(const char* name) { return canvas->Find(name); }
    Object* canvas = nullptr;
    Object* page = nullptr;
    RectTransform* content = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(KeyboardFocusTest, TabAndArrowsWalkWhatCanBeTappedInReadingOrderAndWrap) {
    std::vector<std::string> order;
    for (const KeyboardFocus::Target& t : KeyboardFocus::Targets())
        order.push_back(t.button->gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"PageBack", "Close", "A", "B", "C", "Row1", "Row2"}))
        << "disabled, covered and off-screen buttons are left out; a list's rows are in";

    struct Step {
        KeyCode key;
        bool shift;
        const char* focused;
    };
    // Down and Right step forward, Up and Left step back, whatever the layout: Up from B goes to A
    // beside it. Shift+Tab from "PageBack" wraps to "Row2", and Tab wraps back.
    const Step steps[] = {
        {KeyCode::Tab, false, "PageBack"}, {KeyCode::Tab, false, "Close"},
        {KeyCode::DownArrow, false, "A"},  {KeyCode::RightArrow, false, "B"},
        {KeyCode::UpArrow, false, "A"},    {KeyCode::LeftArrow, false, "Close"},
        {KeyCode::Tab, true, "PageBack"},  {KeyCode::Tab, true, "Row2"},
        {KeyCode::Tab, false, "PageBack"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focused);
        if (s.shift) Input::QueueKeyDown(KeyCode::Shift);
        EXPECT_EQ(Press(s.key), s.focused);
        // The release waits in the queue and is delivered ahead of the next step's key, so Shift
        // does not leak into an unshifted step.
        if (s.shift) Input::QueueKeyUp(KeyCode::Shift);
    }
    EXPECT_TRUE(clicks.empty()) << "moving the focus taps nothing";
}

TEST_F(KeyboardFocusTest, EnterTapsTheFocusedButtonAndScrollsARowOutOfViewIntoIt) {
    EXPECT_EQ(Press(KeyCode::Return), "PageBack") << "with nothing focused, Enter shows the focus first";
    EXPECT_TRUE(clicks.empty());
    // Two steps from "PageBack": "Close", then "A".
    Press(KeyCode::Tab), Press(KeyCode::Tab);
    EXPECT_EQ(Press(KeyCode::Return), "A");
    EXPECT_EQ(clicks["A"], 1);

    // Several keys in one frame each count.
    Input::PressKey(KeyCode::UpArrow);
    Input::PressKey(KeyCode::UpArrow);
    Input::PressKey(KeyCode::UpArrow);
    host.runner.Frame();
    // Three steps back from A: "Close", "PageBack", then round to "Row2".
    EXPECT_EQ(KeyboardFocus::Focused()->gameObject()->name(), "Row2");
    // Row2 ends 850 below the content's top and the window is 400 high, so 850 - 400 = 450 brings
    // its lower edge just into view.
    EXPECT_NEAR(content->anchoredPosition().y, 450, 0.5f) << "the list scrolled just enough to show the row";
    Press(KeyCode::Return);
    EXPECT_EQ(clicks["Row2"], 1);
}

TEST_F(KeyboardFocusTest, EscapeTapsTheInnermostWayBackAFingerCouldReach) {
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks["PageBack"], 1) << "the page's back before the window's close";
    // Hiding the page takes "PageBack" with it, so "Close" is the one left to reach.
    page->SetActive(false);
    host.runner.Frame();
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks["Close"], 1);
    // Centred on "Close" and larger than it, the sheet leaves no part of the button open.
    MakeBox("Sheet", canvas, {400, 900}, {300, 300})->AddComponent<Image>();
    host.runner.Frame();
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks["Close"], 1) << "a control under a sheet cannot be reached";
    // Only the two back controls were ever tapped.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KeyboardFocusTest, TheRingIsDrawnAroundTheFocusAndAFingerPutsItAway) {
    KeyboardFocus::ringStyle = {Color::Hex(0xFF0000), 8, 0, 8, Color::Hex(0x0000FF)};
    Press(KeyCode::Tab), Press(KeyCode::Tab), Press(KeyCode::Tab);  // A: x 140..340, y 1620..1740
    Renderer r(1080, 2160);
    ASSERT_TRUE(r.Render());
    // Two tones, 8 wide each, the inner one 8 outside the button; the canvas is y up, pixels y down.
    const Color outer = r.PixelAt(140 - 20, 2160 - 1680);
    EXPECT_NEAR(outer.r, 1, 0.02f);
    EXPECT_NEAR(outer.b, 0, 0.02f);
    const Color inner = r.PixelAt(140 - 12, 2160 - 1680);
    EXPECT_NEAR(inner.b, 1, 0.02f);
    EXPECT_NEAR(inner.r, 0, 0.02f);
    const Color inside = r.PixelAt(240, 2160 - 1680);
    EXPECT_NEAR(inside.g, 1, 0.02f) << "the button itself shows through";

    Input::TapAt({900, 200});
    host.runner.Frame();
    EXPECT_FALSE(KeyboardFocus::RingShown());
    EXPECT_EQ(Press(KeyCode::Tab), "PageBack") << "after a tap, Tab starts again from the top";
}

// A pill gets a pill ring: the corner of its box stays clear.
TEST_F(KeyboardFocusTest, TheRingFollowsARoundedControlsShape) {
    KeyboardFocus::ringStyle = {Color::Hex(0xFF0000), 8, 0, 8, Color::Hex(0x0000FF)};
    Find("A")->GetComponent<Image>()->SetCornerRadius(60);  // a pill, 120 high
    Press(KeyCode::Tab), Press(KeyCode::Tab), Press(KeyCode::Tab);
    Renderer r(1080, 2160);
    ASSERT_TRUE(r.Render());
    const Color corner = r.PixelAt(140 - 20, 2160 - 1740 - 20);
    EXPECT_LT(corner.r, 0.5f) << "no square corner";
    const Color side = r.PixelAt(140 - 20, 2160 - 1680);
    EXPECT_NEAR(side.r, 1, 0.02f);
}

// When the focused control goes, the ring never stays around empty space: it moves on to what
// stands next, and comes back if the control returns before another key is pressed (the next
// reply of a conversation appears where the last one was).
TEST_F(KeyboardFocusTest, WhenItsControlGoesTheRingMovesOnAndComesBackWithIt) {
    Press(KeyCode::Tab), Press(KeyCode::Tab), Press(KeyCode::Tab);
    ASSERT_EQ(Press(KeyCode::Tab), "B");
    Find("B")->SetActive(false);
    host.runner.Frame();
    EXPECT_EQ(KeyboardFocus::Focused()->gameObject()->name(), "C") << "the next one after B";
    Find("B")->SetActive(true);
    host.runner.Frame();
    EXPECT_EQ(KeyboardFocus::Focused()->gameObject()->name(), "B");

    // Covered by a sheet counts as gone too.
    MakeBox("Sheet", canvas, {300, 600}, {400, 300})->AddComponent<Image>();
    host.runner.Frame();
    ASSERT_TRUE(KeyboardFocus::RingShown());
    EXPECT_NE(KeyboardFocus::Focused()->gameObject()->name(), "B");
}

TEST_F(KeyboardFocusTest, ADimmingBackdropIsNoStopAndArrivalsComeFirst) {
    Object* shade = MakeBox("Shade", canvas, {0, 0}, {1080, 1500});
    Clickable(shade)->gameObject()->AddComponent<Backdrop>();
    MakeBox("Sheet", canvas, {0, -700}, {1080, 700})->AddComponent<Image>();
    Object* stack = MakeBox("Banners", canvas, {0, 700}, {1080, 400});
    stack->AddComponent<NewestFirst>();
    Clickable(MakeBox("Newest", stack, {0, 100}, {900, 150}));
    Clickable(MakeBox("Older", stack, {0, -100}, {900, 150}));
    host.runner.Frame();
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) order.push_back(Press(KeyCode::Tab));
    EXPECT_EQ(order[0], "Newest");
    EXPECT_EQ(order[1], "Older");
    EXPECT_EQ(std::count(order.begin(), order.end(), "Shade"), 0);
}

// Text scrolls by keys whether or not anything in it can be focused.
TEST_F(KeyboardFocusTest, PageKeysHomeEndAndArrowsScrollTheTextInView) {
    auto* list = Find("List")->GetComponent<ScrollRect>();
    ASSERT_EQ(KeyboardFocus::ReadingView(), list);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
    Press(KeyCode::PageDown);
    const float paged = list->verticalNormalizedPosition();
    EXPECT_NEAR(paged, 1 - 0.85f * 400 / 600, 0.01f) << "a page less a bit, of 600 hidden";
    Press(KeyCode::End);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0);
    Press(KeyCode::Home);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
    Press(KeyCode::PageUp);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1) << "stops at the top";

    // Down from the last control reads on through the text before the ring wraps round.
    for (int i = 0; i < 6; ++i) Press(KeyCode::Tab);
    ASSERT_EQ(Press(KeyCode::Tab), "Row2");
    const float before = list->verticalNormalizedPosition();
    ASSERT_GT(before, 0);
    EXPECT_EQ(Press(KeyCode::DownArrow), "Row2");
    EXPECT_LT(list->verticalNormalizedPosition(), before);
}

// An open sheet holds the ring until it closes, though controls beside it are still in reach.
TEST_F(KeyboardFocusTest, AnOpenSheetHoldsTheRing) {
    Object* sheet = MakeBox("Sheet", canvas, {0, -500}, {1080, 600});
    sheet->AddComponent<Image>();
    sheet->AddComponent<Modal>();
    MakeButton("Send", sheet, {200, 0});
    MakeButton("Cancel", sheet, {-200, 0});
    host.runner.Frame();
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(Press(KeyCode::Tab));
    EXPECT_EQ(order, (std::vector<std::string>{"Cancel", "Send", "Cancel"}));
    sheet->SetActive(false);
    host.runner.Frame();
    // Closed: the ring has moved on to what stood below the sheet, and the screen is open again.
    EXPECT_EQ(KeyboardFocus::Focused()->gameObject()->name(), "Row1");
    EXPECT_EQ(Press(KeyCode::Tab), "Row2");
    EXPECT_EQ(Press(KeyCode::Tab), "PageBack");
}

}  // namespace
