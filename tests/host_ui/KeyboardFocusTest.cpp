/*
 * Checks moving the keyboard focus, tapping with Enter, going back with Escape and drawing the
 * focus ring. SetUp builds one screen whose buttons differ in position, nesting and reachability;
 * each click is counted under the button's name. Tests send keys through Press, which runs a frame
 * and reports the focused button, then compare names, click counts, scroll position or rendered
 * pixels.
 */
#include <map>

#include "UiTestKit.h"
#include "host/input/Input.h"
#include "host/input/KeyboardFocus.h"
#include "host/render/Renderer.h"
#include "host/ui/BackControl.h"
#include "host/ui/FocusRing.h"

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
        // "PageBack" sits two levels below the canvas and "Close" directly on it, which makes the
        // former the innermost for Escape.
        MakeButton("PageBack", bar, {-400, 900})->gameObject()->AddComponent<BackControl>();
        MakeButton("Close", canvas, {400, 900})->gameObject()->AddComponent<BackControl>();
        // B is made before A but lies to its right, so an order taken from creation would fail the
        // test.
        MakeButton("B", canvas, {300, 600});
        MakeButton("A", canvas, {-300, 600});
        MakeButton("C", canvas, {0, 200});
        MakeButton("Off", canvas, {0, 0})->SetInteractable(false);
        MakeButton("Hidden", canvas, {0, -200});
        // At 400 by 200 on the same centre, the cover hides all of the 200 by 120 button.
        MakeBox("Cover", canvas, {0, -200}, {400, 200})->AddComponent<Image>();

        Object* view = MakeBox("List", canvas, {0, -600}, {600, 400});
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000})->transform();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        // Without inertia the list does not coast on, so its position can be checked right after a
        // frame.
        scroll->inertia = false;
        // Rows hang from the content's top edge and are 100 high. Row1 covers 50 to 150 and is in
        // view; Row2 covers 750 to 850, below the 400 high window.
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
        // The name is copied into the listener. An entry in clicks appears only on a click or when
        // a test looks a name up, so an empty map means nothing was tapped.
        b->onClick.AddListener([this, name = o->name()] { ++clicks[name]; });
        return b;
    }
    std::string Press(KeyCode key) {
        Input::PressKey(key);
        host.runner.Frame();
        Button* b = KeyboardFocus::Focused();
        return b && KeyboardFocus::RingShown() ? b->gameObject()->name() : "<none>";
    }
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
    KeyboardFocus::ringStyle = {Color::Hex(0xFF0000), 8, 0, 8};
    Press(KeyCode::Tab), Press(KeyCode::Tab), Press(KeyCode::Tab);  // A: x 140..340, y 1620..1740
    // One pixel per canvas unit, so canvas positions only need their y flipped.
    Renderer r(1080, 2160);
    ASSERT_TRUE(r.Render());
    // The ring stands 8 outside the button and is 8 wide; the canvas is y up, pixels y down.
    const Color left = r.PixelAt(140 - 4, 2160 - 1680);
    EXPECT_NEAR(left.r, 1, 0.02f);
    EXPECT_NEAR(left.g, 0, 0.02f);
    // The centre of A. A white button has green near 1 and the red ring has none, so green tells
    // whether the ring was painted over the button.
    const Color inside = r.PixelAt(240, 2160 - 1680);
    EXPECT_NEAR(inside.g, 1, 0.02f) << "the button itself shows through";

    // This point is clear of every button, so the tap itself is what hides the ring.
    Input::TapAt({900, 200});
    host.runner.Frame();
    EXPECT_FALSE(KeyboardFocus::RingShown());
    EXPECT_EQ(Press(KeyCode::Tab), "PageBack") << "after a tap, Tab starts again from the top";
}

}  // namespace
