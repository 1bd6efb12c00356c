/*
 * Taps the choices of the reading page and compares three things: the colours drawn, the live
 * reading settings and the prefs file on disk. Boot brings up the home page, waits for the app
 * scenes and opens the page; SetUp runs it once, and Restart runs it again after clearing what the
 * process remembers, so what shows afterwards can only come from the file. The text scale and
 * colour filter are static and outlive a test, which is why TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Screen.h"
#include "ShippedGame.h"
#include "TestSupport.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/AppDescriptors.h"
#include "layouts/GameScenes.h"
#include "layouts/HomePageLayout.h"
#include "layouts/Palette.h"
#include "layouts/SettingsAppLayout.h"
#include "shell/AppSceneLoader.h"
#include "shell/Reading.h"
#include "shell/ViewController.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"
#include "story/ProfileInfo.h"

namespace {

using Screen = testing_support::Screen;

// The settings app's reading page, drawn: the player taps a choice, it is stored and shown, and
// it is still there after the game starts again.
struct ReadingPageTest : testing::Test {
    testing_support::HostFixture host;
    start_testing::ShippedAssets assets;
    testing_support::Screen screen;

    void SetUp() override {
        host::Storage::SetAppDataPath(assets.dir.path());
        Boot();
    }
    void TearDown() override {
        // The stored choices go first, so that Apply finds none and sets the defaults. In the
        // other order the next test would start with this one's text size or contrast.
        host::Prefs::DeleteAll();
        Reading::Apply();
    }
    // The phone with its settings app open on the reading page.
    void Boot() {
        host::Object::Create("ProfileInfo")->AddComponent<ProfileInfo>();
        // The profile holder needs this frame before the scene is built, as its first frame is
        // what keeps it across the switch.
        host.runner.Frame();
        host::Prefs::SetInt("Profile", 1);
        RegisterGameScenes();
        host::SceneManager::BuildNow(kHomePageScene, false);
        screen.Install();
        host.runner.Frame();
        ASSERT_TRUE(host.runner.RunUntil([] { return AppSceneLoader::Instance->ScenesLoaded(); }, 5));
        host.runner.Frames(10);
        ViewController::Instance->OpenApp(Utility::Setting);
        host.runner.Frames(90);
        View()->OpenPage("Reading");
        host.runner.Frame();
    }
    // As a new process: nothing of the last run's drawing settings is left but the file.
    void Restart() {
        // These two are static and do not belong to the world, so they are reset by hand.
        // Otherwise the check for 1.3 after the restart could pass on a leftover value.
        host::Label::SetUserTextScale(1);
        host::Label::SetColourFilter(nullptr);
        // Pointers to objects of the old world must not be used after this, so tests look their
        // pills up again through Choice.
        host::World::Reset();
        host::Prefs::Reload();
        host::Storage::SetAppDataPath(assets.dir.path());
        Boot();
    }
    SettingViewController* View() const { return SettingAppController::Instance->ViewController; }
    host::Object* Page() const { return View()->Reading->gameObject(); }
    // A pill is found by its row and its caption: "Text size" and "Larger" lead to the child named
    // LargerChoice.
    host::Object* Choice(const std::string& row, const std::string& caption) const {
        return Page()->FindDeep(row)->FindChild(caption + "Choice");
    }
    void Tap(host::Object* o) {
        ASSERT_TRUE(host::Input::Tap(o));
        host.runner.Frame();
    }
    // The colour drawn inside a pill, left of its caption.
    host::Color FaceOf(host::Object* pill) {
        // Draws afresh on each call, so the colour belongs to the present state. The point lies 24
        // units in from the left edge, clear of the caption, at half the pill's height.
        screen.Shot("reading-page.png");
        const host::Rect r = pill->transform()->worldRect();
        return screen.At(r.x + 24, host::kCanvasHeight - r.center().y);
    }
    // The darkest grey drawn over a label's rectangle.
    float DarkestIn(host::Label* label) {
        screen.Shot("reading-page.png");
        const host::Rect r = label->transform()->worldRect();
        float darkest = 1;
        for (float y = r.y; y < r.yMax(); y += 2)
            for (float x = r.x; x < r.x + 400; x += 2) {
                const host::Color c = screen.At(x, host::kCanvasHeight - y);
                darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
            }
        return darkest;
    }
    // Reads the file itself and not the values held in memory, so it proves what was really
    // written.
    nlohmann::json StoredPrefs() const {
        std::ifstream in(host::Prefs::FilePath());
        return nlohmann::json::parse(in);
    }
};

TEST_F(ReadingPageTest, EachChoiceIsStoredShownAndKeptAcrossARestart) {
    struct Case {
        const char* row;
        const char* caption;
        const char* key;
        int stored;
    };
    const Case cases[] = {
        {"Text size", "Larger", "ReadingTextSize", 2},
        {"Reading pace", "Instant", "ReadingPace", 3},
        {"Reduce motion", "On", "ReadingReduceMotion", 1},
        {"High contrast", "On", "ReadingHighContrast", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Checked before the tap, so that the accent colour afterwards is known to come from the
        // tap.
        EXPECT_TRUE(Screen::Near(FaceOf(Choice(c.row, c.caption)), Palette::Surface2)) << "not chosen yet";
        Tap(Choice(c.row, c.caption));
        EXPECT_TRUE(Screen::Near(FaceOf(Choice(c.row, c.caption)), Palette::Accent));
    }
    EXPECT_TRUE(Reading::Instant());
    EXPECT_FLOAT_EQ(host::Label::userTextScale(), 1.3f) << "applied at once";

    Restart();
    const nlohmann::json prefs = StoredPrefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A missing key reads as -1, which no case expects, so it fails here.
        EXPECT_EQ(prefs.value(c.key, -1), c.stored);
        EXPECT_TRUE(Screen::Near(FaceOf(Choice(c.row, c.caption)), Palette::Accent)) << "still chosen";
    }
    EXPECT_FLOAT_EQ(host::Label::userTextScale(), 1.3f);
    EXPECT_TRUE(Reading::ReduceMotion());
}

TEST_F(ReadingPageTest, HighContrastDrawsGreyTextBlackAndDefaultsStoreNothing) {
    EXPECT_FALSE(StoredPrefs().contains("ReadingHighContrast")) << "opening the page stores nothing";
    host::Label* hint = Page()->FindDeep("High contrast")->FindChild("Hint")->GetComponent<host::Label>();
    // Measured before anything is tapped, as the last check compares against it: switching
    // contrast off must bring back the same grey to within 0.02.
    const float grey = DarkestIn(hint);
    EXPECT_GT(grey, 0.25f) << "the hint is drawn grey";
    Tap(Choice("High contrast", "On"));
    EXPECT_LT(DarkestIn(hint), 0.08f) << "and black with high contrast";
    Tap(Choice("High contrast", "Off"));
    EXPECT_NEAR(DarkestIn(hint), grey, 0.02f);
}

}  // namespace
