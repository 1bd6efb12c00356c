// The start page and the settings app as a player sees them, drawn with the shipped art and
// profiles. Pictures go to $KEELSTONE_SHOTS when it is set, for a person to look at, in the
// interface language $KEELSTONE_SHOTS_LANG (English when unset).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FolderPack.h"
#include "ShippedGame.h"
#include "SmallPack.h"
#include "TestSupport.h"
#include "database/ProfileEntity.h"
#include "host/Language.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/render/HeadlessBackend.h"
#include "host/render/Renderer.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/HomePageLayout.h"
#include "layouts/LivePreviewLayout.h"
#include "layouts/SettingsAppLayout.h"
#include "layouts/StartLayout.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/AppSceneLoader.h"
#include "shell/StatusClock.h"
#include "shell/ViewController.h"
#include "start/FinishedLives.h"
#include "start/LivePreview.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"
#include "start/StartingModule.h"
#include "start/StartingPageControl.h"
#include "story/EndingManager.h"
#include "story/PackRules.h"
#include "story/ProfileInfo.h"

namespace {

using DataBank::ProfileEntity;

// Every test runs on the shipped assets directory itself. A picture is written only when a folder
// for it is named, but the pixel checks work either way, because Shot ends with a render whether
// or not it saved anything.
struct LookTest : testing::Test {
    testing_support::HostFixture host;
    host::HeadlessBackend backend{0.5f};

    // Without the shipped database the skip returns from here at once, so the backend is not
    // installed and the test body does not run. TearDown still does.
    void SetUp() override {
        const std::string shipped = std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db";
        if (!host::Storage::Exists(shipped)) GTEST_SKIP() << "no shipped database at " << shipped;
        host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
        if (const char* lang = std::getenv("KEELSTONE_SHOTS_LANG")) host::SetLanguage(lang);
        backend.Install();
    }
    // The language is set through a free function, so a choice made in SetUp would outlast this
    // fixture. Setting English again keeps it from reaching the next test in the same process.
    void TearDown() override { host::SetLanguage("en"); }
    // Call this before At: the render at the end draws the state that the pixel checks then read.
    // It also runs one frame of its own, which counts towards whatever animation is under way.
    void Shot(const std::string& name) {
        // The same time in every picture.
        for (host::Object* root : host::World::Get().Roots())
            for (StatusClock* clock : root->GetComponentsInChildren<StatusClock>(true))
                clock->frozen = "9:41";
        // The frame runs after the clocks are frozen and before the picture is taken, so the fixed
        // time has a chance to reach the screen.
        host.runner.Frame();
        if (const char* dir = std::getenv("KEELSTONE_SHOTS"))
            backend.Screenshot(std::string(dir) + "/" + name);
        backend.renderer().Render(true);
    }
    // Callers measure y down from the top of a canvas 2160 units high, while the renderer measures
    // it up from the bottom. A point 1704 from the top, for example, becomes canvas y 2160 - 1704
    // = 456. The device position is then cut to whole pixels.
    host::Color At(float x, float yFromTop) {
        host::Vec2 d = backend.renderer().CanvasToDevice({x, 2160 - yFromTop});
        return backend.renderer().PixelAt(int(d.x), int(d.y));
    }
    // Compares red, green and blue one by one and takes no account of alpha. With the default
    // tolerance, a pixel passes as white only while each of the three channels is above 0.94.
    static bool Near(host::Color a, host::Color b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
    // A tap that finds no taker fails the test but returns only from this helper: the frames are
    // not run, and the calling test goes on to its next line.
    void Tap(const host::Object* o, int frames) {
        ASSERT_TRUE(host::Input::Tap(o));
        host.runner.Frames(frames);
    }
    // The first shipped profile, as the start page reads it.
    static ProfileEntity FirstProfile() {
        // The column order is part of the contract: column i goes into profile field number i, so
        // ID must stay first, Color second and so on. Reordering the SELECT would put values into
        // the wrong fields without any error.
        start_testing::Table rows =
            start_testing::Rows(std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db",
                                "SELECT ID, Color, Age, Education, Family, Residence, Occupation, Struggles, "
                                "Goal, Challenges, Name "
                                "FROM Profile ORDER BY rowid LIMIT 1");
        ProfileEntity profile;
        // An empty Profile table stops at the checked access to row 0 instead of giving a blank
        // profile.
        for (size_t i = 0; i < rows.at(0).size(); ++i) profile.SetField(int(i), rows[0][i]);
        return profile;
    }
};

// One walk through the page, where each tap needs the state the one before it left: the front
// page, the choice of a life, then the information sheet of the first profile.
TEST_F(LookTest, TheStartPageWithItsProfilesAndTheInformationPanel) {
    // A game to continue, so both controls show.
    host::Storage::WriteAllBytes(
        start_testing::WorkingDb(),
        host::Storage::ReadAllBytes(std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db"));
    FinishedLives::Record(1, true);  // one life already lived to its end
    // The saved game and the finished life are stored before the scene is built, so both are
    // already there in its first frames.
    RegisterStartScene();
    host::SceneManager::BuildNow(kStartScene, false);
    host.runner.Frames(6);
    Shot("start_page.png");
    EXPECT_TRUE(Near(At(160, 1632 + 72), host::Color::White()));  // the continue control

    Tap(host::Input::Find("StartPage/NewGameButton"), 2);
    Shot("start_choosing.png");
    EXPECT_TRUE(Near(At(900, 716 + 84), host::Color::White()));  // the first profile's card

    // Four frames are few enough to catch the sheet while it is still sliding. The 90 that follow
    // let it come to rest before the pixels are checked.
    Tap(host::Input::Find("StartPage/ChoosingPanel/Profiles/ProfileButton0"), 4);
    Shot("start_info_sliding.png");
    host.runner.Frames(90);
    Shot("start_info.png");
    // The sheet is up under the shaded top of the screen.
    EXPECT_TRUE(Near(At(1050, 1100), host::Color::White()));
    EXPECT_LT(At(540, 200).r, 0.7f);
}

// The books are expected in the order shipped game, a-small, b-torn, so one step forward reaches
// the good pack and a second reaches the broken one.
TEST_F(LookTest, TheStartPageWithAStoryPacksBookAndOneThatCouldNotBeOpened) {
    UseStoryPackRules();
    const std::string stories = host::Storage::DataPath() + "/stories";
    std::filesystem::create_directories(stories);
    testing_support::TempDir sources;
    testing_support::WriteSmallStory(sources.path());
    // The builder returns its list of problems, so an empty list means that the pack was built.
    ASSERT_TRUE(content::BuildFolderPack(sources.path(), stories + "/a-small.keelstone", "test").empty());
    // The file holds only the opening text of an SQLite header and no pages, so it looks like a
    // database at its start but cannot be read as one. The temporary stream closes at the end of
    // the statement, which puts the text on disk before the page is built.
    std::ofstream(stories + "/b-torn.keelstone") << "SQLite format 3";
    RegisterStartScene();
    host::SceneManager::BuildNow(kStartScene, false);
    host.runner.Frames(6);
    Tap(host::Input::Find("StartPage/NewGameButton"), 2);
    Shot("start_books_shipped.png");
    Tap(StartingPageControl::Instance->NextBook, 2);
    Shot("start_books_pack.png");
    EXPECT_TRUE(Near(At(900, 716 + 84), host::Color::White()));  // the pack's one life
    Tap(host::Input::Find("StartPage/ChoosingPanel/Profiles/ProfileButton0"), 90);
    Shot("start_books_pack_info.png");
    // The sheet is hidden and given 90 frames to slide away before the next book is asked for.
    StartingPageControl::Instance->HideProfileInfo();
    host.runner.Frames(90);
    Tap(StartingPageControl::Instance->NextBook, 2);
    Shot("start_books_refused.png");
    // The narrow tolerance makes this check easier to pass: a channel at 0.97 already counts as
    // not white here, while the default of 0.06 would still call it white.
    EXPECT_FALSE(Near(At(900, 716 + 84), host::Color::White(), 0.01f));  // no life to choose

    // A game of the pack, whose file then goes: the front page says so in place of Continue.
    StartingPageControl::Instance->TurnBook(-1);
    // Chooses the life by calling the page directly instead of tapping its card. Index 0 is the
    // good pack, in the same order as the books.
    StartingPageControl::Instance->ShowProfileInfo(StartingModule::Instance->Packs()[0].lives[0].profile);
    StartingPageControl::Instance->OnSelect();
    host.runner.Frames(2);
    // The file goes only after the selection has had two frames to take effect. Building the scene
    // again then makes the page start from a game whose pack is gone.
    std::filesystem::remove(stories + "/a-small.keelstone");
    host::SceneManager::BuildNow(kStartScene, false);
    host.runner.Frames(6);
    Shot("start_pack_gone.png");
}

// No folder is really built here: the build step is replaced by a function that reports two
// problems, which is enough to bring up the notice and stop the clock.
TEST_F(LookTest, AStoryFolderThatDoesNotBuildWaitsOnThePhoneWithItsProblems) {
    RegisterStartScene();
    host::SceneManager::BuildNow(kStartScene, false);
    host.runner.Frames(4);
    auto* preview = host::Object::Create("LivePreview")->AddComponent<LivePreview>();
    preview->folder = host::Storage::DataPath();
    preview->pack = host::Storage::DataPath() + "/preview.keelstone";
    preview->notice = LivePreviewNoticePrefab();
    // Both paths are ignored. A list that is not empty is what tells the preview that the build
    // failed.
    preview->build = [](const std::string&, const std::string&) {
        return std::vector<std::string>{
            "my-story/profiles/ann.yaml:17:19: error: no node 'zz' in this situation",
            "my-story/pack.yaml:2:9: error: author is empty"};
    };
    // Time is set running first, so the zero found below must come from the preview. The scale is
    // shared by the whole process and is set back to 1 at the end.
    host::Time::timeScale = 1;
    preview->Begin();
    host.runner.Frames(2);
    Shot("live_preview_problems.png");
    // The game waits while the folder does not build.
    EXPECT_EQ(host::Time::timeScale, 0);
    host::Object* message = host::Input::Find("LivePreviewNotice/Card/Message");
    ASSERT_NE(message, nullptr);
    // Looks for a part of the message only, so the folder in front of the file name and the second
    // problem are not checked.
    EXPECT_NE(message->GetComponent<host::Label>()->text().find("ann.yaml:17:19: error: no node 'zz'"),
              std::string::npos);
    host::Time::timeScale = 1;
}

TEST_F(LookTest, TheSettingsAppItsProfilePageAndBothGameLogs) {
    // The holder the start page leaves behind; its first frame keeps it across the scene switch.
    host::Object::Create("ProfileInfo")->AddComponent<ProfileInfo>()->SetProfile(FirstProfile());
    host.runner.Frame();
    host::Prefs::SetInt("Profile", 1);
    RegisterHomePageScene();
    RegisterSettingsAppScene();
    host::SceneManager::BuildNow(kHomePageScene, false);
    host.runner.Frame();
    // The settings app's scene is loaded after the home page's first frame. Its controller can be
    // used only once the loader reports that the scenes are in, hence the wait and the null check
    // before the first use.
    ASSERT_TRUE(host.runner.RunUntil([] { return AppSceneLoader::Instance->ScenesLoaded(); }, 5));
    host.runner.Frames(10);
    ASSERT_NE(SettingAppController::Instance, nullptr);
    SettingViewController* view = SettingAppController::Instance->ViewController;
    host::Object* screen = SettingAppController::Instance->RootUI->gameObject();

    ViewController::Instance->OpenApp(Utility::Setting);
    host.runner.Frames(90);
    Shot("settings_main.png");
    Tap(screen->Find("Main/TitleRow"), 2);
    Shot("settings_profile.png");
    // Each name serves twice, as the menu row to tap and as part of the picture's file name. The
    // pages are closed before each tap so that every picture starts from the main screen.
    for (const char* page : {"About", "Help", "Reading", "Sound", "Language"}) {
        view->HideAllPages();
        Tap(screen->Find(std::string("Main/Menu/") + page), 2);
        Shot(std::string("settings_") + page + ".png");
    }
    view->HideAllPages();
    Tap(screen->Find("Main/StartOver"), 2);
    Shot("settings_start_over.png");
    view->CloseSwitchWindow();
    ViewController::Instance->CloseAppWindow();
    host.runner.Frames(90);

    // The story is over: its banner, and a tap on it opens the log of this (good) ending.
    EndingManager::Instance->EndPlaythrough();
    host.runner.Frames(60);
    Shot("settings_game_end_banner.png");
    // Taking the front of an empty list would be undefined, so the test has to stop here if no
    // banner came.
    ASSERT_FALSE(NotificationController::Instance->GetNotificationViewList().empty());
    Tap(NotificationController::Instance->GetNotificationViewList().front()->gameObject(), 90);
    Shot("settings_game_log_good.png");
    // This asks more than the log's own flag: its parents must be active too, so the tap has to
    // have opened the app as well as chosen the page.
    EXPECT_TRUE(view->GameLogGE->gameObject()->activeInHierarchy());

    ViewController::Instance->CloseAppWindow();
    host.runner.Frames(90);
    // Overrides the good ending recorded above. The summary has to be requested before the app is
    // opened, because the opening is what turns the request into the log page.
    SettingAppController::Instance->EndGame(false);
    SettingAppController::Instance->OpenSummary();
    ViewController::Instance->OpenApp(Utility::Setting);
    host.runner.Frames(90);
    Shot("settings_game_log_bad.png");
    EXPECT_TRUE(view->GameLogBE->gameObject()->activeInHierarchy());
    view->HideAllPages();
    Tap(screen->Find("Main/Menu/Your choices"), 2);
    Shot("settings_look_back.png");
    EXPECT_TRUE(view->LookBack->gameObject()->activeInHierarchy());
    view->HideAllPages();
    Shot("settings_main_ended.png");
    // The button to the log is not one of the pages, so it stays on the main screen after they are
    // all closed.
    EXPECT_TRUE(view->GameLogButton->gameObject()->activeInHierarchy());
}

}  // namespace
