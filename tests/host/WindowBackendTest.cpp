/*
 * Checks the window side of the host: where the window opens, how SDL events become the program's
 * keys, and what is remembered on closing. The choice of place is tested as plain arithmetic on
 * made-up screens, with no window at all. The other tests open a real window on SDL's dummy
 * driver, push events into SDL's queue and run one input frame, after which the keys and the
 * window's state can be read.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "host/Prefs.h"
#include "host/input/Input.h"
#include "host/render/WindowBackend.h"

namespace {

using Place = host::WindowBackend::Place;

// 1080 × 2160 asked (--window-scale 1) or twice that, on a 1920 × 1080 screen.
TEST(WindowPlace, TheWindowOpensOnADisplayAndNeverBeyondIt) {
    const std::vector<Place> screens = {{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}};
    const Place offScreen{5000, 5000, 540, 1080};
    // Lies wholly on the second screen, which spans x 1920 to 3000. Its own size is kept too, 500
    // × 1000 and not the 540 × 1080 asked for.
    const Place onSecond{2000, 100, 500, 1000};
    // 2160 × 4320 shrinks to the screen's height of 1080, which makes it 540 wide, and is centred
    // at (1920 - 540) / 2 = 690. The small window lands at (1920 - 360) / 2 = 780 and (1080 - 720)
    // / 2 = 180.
    struct Case {
        const char* what;
        int w, h;
        const Place* remembered;
        Place expected;
    } cases[] = {
        {"twice the phone is fitted to the screen's height", 2160, 4320, nullptr, {690, 0, 540, 1080}},
        {"a small window is centred", 360, 720, nullptr, {780, 180, 360, 720}},
        {"the remembered place on the second screen", 540, 1080, &onSecond, onSecond},
        {"a remembered place off every screen is forgotten", 360, 720, &offScreen, {780, 180, 360, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Place p = host::WindowBackend::ChoosePlace(c.w, c.h, c.remembered, screens, 360, 720);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.w, c.expected.w);
        EXPECT_EQ(p.h, c.expected.h);
    }
}

// SDL's dummy video driver opens windows that show nothing: enough to feed real SDL events in.
class DummyWindow : public ::testing::Test {
protected:
    testing_support::HostFixture host;
    // Declared after the host fixture and so destroyed before it, while what the host set up still
    // stands.
    host::WindowBackend window;
    void SetUp() override {
        // Has to be set before Open, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!window.Open(0.4f)) GTEST_SKIP() << "no dummy video driver";
        window.Install();
    }
    void Key(SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        // Takes the pushed event in at once, so a test can check its effect as soon as this
        // returns.
        host::Input::Frame();
    }
    void Pad(Uint8 button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
        host::Input::Frame();
    }
};

TEST_F(DummyWindow, F11AndAltEnterToggleFullscreenAndCtrlQQuits) {
    Key(SDLK_F11);
    EXPECT_TRUE(window.fullscreen());
    Key(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(window.fullscreen());
    EXPECT_FALSE(host::Input::GetKeyDown(host::KeyCode::Return));  // not also a tap
    EXPECT_FALSE(window.quitRequested());
    Key(SDLK_q, KMOD_LCTRL);
    EXPECT_TRUE(window.quitRequested());
}

TEST_F(DummyWindow, AControllersButtonsAreTheKeysOfKeyboardPlay) {
    const std::pair<Uint8, host::KeyCode> buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, host::KeyCode::DownArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, host::KeyCode::UpArrow},
        {SDL_CONTROLLER_BUTTON_A, host::KeyCode::Return},
        {SDL_CONTROLLER_BUTTON_B, host::KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_START, host::KeyCode::Menu},
    };
    for (const auto& [button, key] : buttons) {
        SCOPED_TRACE(int(button));
        Pad(button);
        EXPECT_TRUE(host::Input::GetKeyDown(key));
        // Letting go and running another frame means the next button starts with none held down.
        SDL_Event up{};
        up.type = SDL_CONTROLLERBUTTONUP;
        up.cbutton.button = button;
        SDL_PushEvent(&up);
        host::Input::Frame();
    }
}

TEST_F(DummyWindow, ClosingRemembersWhereTheWindowWas) {
    window.Close();
    EXPECT_GT(host::Prefs::GetInt("WindowWidth"), 0);
    // Unset numbers read as 0, so the check above shows that a width was stored; this one shows
    // that the upright shape was kept.
    EXPECT_GT(host::Prefs::GetInt("WindowHeight"), host::Prefs::GetInt("WindowWidth"));
}

}  // namespace
