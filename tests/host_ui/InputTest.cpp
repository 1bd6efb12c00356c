/*
 * Checks how queued pointer and key events become clicks and key states. Input calls only queue;
 * the next frame delivers, so each test queues, runs a frame, then reads counters, tints or key
 * state. The pointer tests share two overlapping buttons with click counters, and vary what
 * covers, disables, clips or moves them. The key tests need no objects and look at which frame a
 * key state is visible in.
 */
#include "UiTestKit.h"
#include "host/input/Input.h"

using namespace host;
using ui_test::MakeBox;
using ui_test::MakeCanvas;

namespace {

class HitTest : public ui_test::UiTest {
public:
    // Two buttons over the same spot of the canvas centre; "Top" is drawn last.
    void SetUp() override {
        canvas = MakeCanvas();
        bottom = MakeButton("Bottom", canvas, bottomClicks);
        top = MakeButton("Top", canvas, topClicks);
    }
    // The listener keeps a reference to the counter, so the counter has to live as long as the
    // button can be clicked.
    Button* MakeButton(const char* name, Object* parent, int& counter) {
        Object* o = MakeBox(name, parent, {0, 0}, {300, 200});
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([&counter] { ++counter; });
        return b;
    }
    // The default point is the canvas centre, where both buttons lie. The frame is needed because
    // TapAt alone clicks nothing.
    void Tap(Vec2 p = {540, 1080}) {
        Input::TapAt(p);
        host.runner.Frame();
    }
    Object* canvas = nullptr;
    Button *bottom = nullptr, *top = nullptr;
    int bottomClicks = 0, topClicks = 0;
};

TEST_F(HitTest, TopmostRaycastTargetTakesTheTap) {
    struct Case {
        const char* what;
        // Changes the fresh scene before the tap; it takes the fixture as an argument to reach its
        // buttons.
        std::function<void(HitTest&)> arrange;
        int top, bottom;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](HitTest&) {}, 1, 0},
        {"an inactive top lets the tap through", [](HitTest& t) { t.top->gameObject()->SetActive(false); }, 0,
         1},
        {"a disabled top component lets it through",
         [](HitTest& t) {
             // The button and its image are both switched off, so that neither is left enabled to
             // take the tap.
             t.top->SetEnabled(false);
             t.top->GetComponent<Image>()->SetEnabled(false);
         },
         0, 1},
        // As in engines: a non-interactable button still covers what is under it.
        {"a non-interactable top takes the tap and ignores it",
         [](HitTest& t) { t.top->SetInteractable(false); }, 0, 0},
        {"a top that is no raycast target lets it through",
         [](HitTest& t) { t.top->GetComponent<Image>()->raycastTarget = false; }, 0, 1},
        {"a group that does not block raycasts lets it through",
         [](HitTest& t) { t.top->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        {"a non-interactable group disables the buttons in it",
         [](HitTest& t) { t.top->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
        {"sibling order decides, not creation order",
         [](HitTest& t) { t.bottom->gameObject()->SetAsLastSibling(); }, 0, 1},
        {"a child label on top passes the click to its button",
         [](HitTest& t) {
             // The label is stretched over the whole button and so lies under the finger, but the
             // click has to go to its parent's Button.
             Object* text = Object::Create("Text", t.top->gameObject());
             text->transform()->Stretch();
             text->AddComponent<Label>()->SetText("OK");
         },
         1, 0},
        {"a root with a higher sorting order is on top",
         [](HitTest& t) {
             Object* overlay = MakeCanvas("Overlay");
             // The overlay is made later and would cover the buttons, but its order of -1 is below
             // the canvas's 0, so "Top" still gets the tap.
             overlay->AddComponent<Canvas>()->SetSortingOrder(-1);
             t.canvas->AddComponent<Canvas>()->SetSortingOrder(0);
             Object* cover = MakeBox("Cover", overlay, {0, 0}, {1000, 1000});
             cover->AddComponent<Image>();
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty world. The reset leaves canvas, top and bottom pointing
        // at objects of the old world, so SetUp must run before arrange uses them.
        World::Reset();
        topClicks = bottomClicks = 0;
        SetUp();
        c.arrange(*this);
        Tap();
        EXPECT_EQ(topClicks, c.top);
        EXPECT_EQ(bottomClicks, c.bottom);
    }
}

TEST_F(HitTest, TapsOutsideEveryTargetReachNothing) {
    // The buttons are 200 high around y 1080 and reach up to 1180, so 1400 misses both.
    Tap({540, 1400});
    EXPECT_EQ(topClicks + bottomClicks, 0);
    EXPECT_EQ(EventSystem::Raycast({540, 1400}), nullptr);
    // RaycastAll also lists the covered button, not just the topmost one.
    EXPECT_EQ(EventSystem::RaycastAll({540, 1080}).size(), 2u);
}

TEST_F(HitTest, NothingOffTheScreenCanBeTapped) {
    // Slid above the top of the phone, as the banner stack is over an open app.
    top->transform()->SetAnchoredPosition({0, 1400});
    // The tap follows the button to its new centre at y 2480, so it fails for being off the screen
    // and not for missing the button.
    Tap({540, 1080 + 1400});
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(EventSystem::Raycast({540, 1080 + 1400}), nullptr);
}

TEST_F(HitTest, AMaskHidesWhatLiesOutsideIt) {
    // Centred at y 1080 + 300 = 1380 and 200 high, the mask shows y 1280 to 1480.
    Object* mask = MakeBox("Mask", canvas, {0, 300}, {200, 200});
    mask->AddComponent<Image>();
    mask->AddComponent<Mask>();
    int clicks = 0;
    Button* inside = MakeButton("Inside", mask, clicks);
    // Its rectangle now spans y 880 to 1880, which includes the second tap at 1150.
    inside->transform()->SetSizeDelta({200, 1000});  // reaches far below the mask
    Tap({540, 1380});
    EXPECT_EQ(clicks, 1);
    Tap({540, 1150});  // below the mask: the button drawn there is clipped away
    EXPECT_EQ(clicks, 1);
    // The clipped part does not swallow the tap either: 1150 lies within "Top" (980 to 1180),
    // which gets the click.
    EXPECT_EQ(topClicks, 1);
}

TEST_F(HitTest, PressReleaseAndDragDecideTheClick) {
    // Released elsewhere: no click.
    Input::QueuePointerDown({540, 1080});
    // Press and release are both queued before one frame and must still be handled as two events
    // at two places.
    Input::QueuePointerUp({540, 1500});
    host.runner.Frame();
    EXPECT_EQ(topClicks, 0);
    // Pressed over several frames: pressed tint while held, click on release.
    Input::QueuePointerDown({540, 1080});
    host.runner.Frame();
    EXPECT_NE(top->GetComponent<Image>()->tint(), Color::White());
    // A release a few units away but on the same button still counts as a click.
    Input::QueuePointerUp({545, 1085});
    host.runner.Frame();
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(top->GetComponent<Image>()->tint(), Color::White());
    // Disabled tint follows the interactable flag.
    top->SetInteractable(false);
    // No frame runs in between, so the tint has to change within SetInteractable itself.
    EXPECT_EQ(top->GetComponent<Image>()->tint(), top->colors.disabledColor);
}

TEST_F(HitTest, TapByPathFindsActiveObjects) {
    EXPECT_TRUE(Input::TapObject("Canvas/Top"));
    host.runner.Frame();
    EXPECT_EQ(topClicks, 1);
    EXPECT_FALSE(Input::TapObject("Canvas/Missing"));
    // An inactive object is not found by its path, so TapObject reports false just as for a
    // missing one.
    top->gameObject()->SetActive(false);
    EXPECT_FALSE(Input::TapObject("Canvas/Top"));
}

TEST_F(HitTest, ExceptionsInClickListenersAreContained) {
    testing_support::LogCapture log;
    // Added after the counting listener, so the count has already gone up when this one throws.
    top->onClick.AddListener([] { throw std::runtime_error("boom"); });
    Tap();
    EXPECT_EQ(topClicks, 1);
    EXPECT_TRUE(log.Contains("boom"));
    // A second tap shows that the exception left the button and the input handling working.
    Tap();
    EXPECT_EQ(topClicks, 2);
}

using KeysTest = ui_test::UiTest;

TEST_F(KeysTest, KeysAreDownOnlyInTheFrameTheyWentDown) {
    Input::PressKey(KeyCode::Alpha2);
    // Without a queued key up, Escape stays held, which is why GetKey still reports it a frame
    // later.
    Input::QueueKeyDown(KeyCode::Escape);
    host.runner.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha2));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Keypad2));  // the keypad is a different key
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha1));
    host.runner.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha2));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));  // still held
    Input::QueueKeyUp(KeyCode::Escape);
    host.runner.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(KeysTest, AResetWorldForgetsQueuedInput) {
    Input::PressKey(KeyCode::Alpha3);
    // The reset comes before any frame could deliver Alpha3, so the key has to be dropped from the
    // queue.
    World::Reset();
    Input::PressKey(KeyCode::Alpha1);
    host.runner.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha3));
}

}  // namespace
