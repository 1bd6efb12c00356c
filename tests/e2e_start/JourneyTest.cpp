// The whole journey as a player makes it: launch, choose and confirm a life, play, quit, continue,
// start over, and reach an ending, with every scene of the program and a small shipped story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../start/ShippedGame.h"
#include "TestSupport.h"
#include "database/ProfileEntity.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/AppDescriptors.h"
#include "layouts/GameScenes.h"
#include "layouts/HomePageLayout.h"
#include "layouts/StartLayout.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/AppController.h"
#include "shell/AppSceneLoader.h"
#include "shell/Contrast.h"
#include "shell/ViewController.h"
#include "start/ButtonControl.h"
#include "start/EndingPage.h"
#include "start/FinishedLives.h"
#include "start/ProfileInfoController.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"
#include "start/StartingModule.h"
#include "start/StartingPageControl.h"
#include "story/Initializer.h"
#include "story/ProfileInfo.h"

namespace {

using start_testing::Exec;
using start_testing::ProfileCopy;
using start_testing::ProgressFile;
using start_testing::Rows;
using start_testing::Table;
using start_testing::WorkingDb;
using Names = std::vector<std::string>;

constexpr const char* kProfiles = "StartPage/ChoosingPanel/Profiles/ProfileButton";

class JourneyTest : public testing::Test {
protected:
    testing_support::HostFixture host;
    start_testing::ShippedAssets assets;
    testing_support::LogCapture log;

    void SetUp() override {
        host::Storage::SetAppDataPath(assets.dir.path());
        Launch();
    }
    void TearDown() override { StartingModule::RemoveFile = nullptr; }

    // As the program starts: every scene registered, the start page first, its profiles loaded.
    void Launch() {
        RegisterGameScenes();
        host::SceneManager::LoadScene(kStartScene);
        ASSERT_TRUE(host.runner.RunUntil(
            [] { return StartingModule::Instance && StartingModule::Instance->ProfileList().size() == 3; },
            2));
        host.runner.Frame();
    }
    // Quits and starts the program again over the same files.
    void Relaunch() {
        host::World::Reset();
        host::Prefs::Reload();
        host::Storage::SetAppDataPath(assets.dir.path());
        Launch();
    }

    void Tap(const std::string& path) {
        ASSERT_TRUE(host::Input::TapObject(path)) << path;
        host.runner.Frame();
    }
    // The settings app's screen lives in the app window once the app has registered.
    static host::Object* InSettings(const std::string& path) {
        return SettingAppController::Instance->RootUI->gameObject()->Find(path);
    }
    void TapInSettings(const std::string& path) {
        ASSERT_TRUE(host::Input::Tap(InSettings(path))) << path;
        host.runner.Frame();
    }
    static bool ShownInSettings(const std::string& path) {
        host::Object* o = InSettings(path);
        return o && o->activeInHierarchy();
    }
    void Choose(int button) {
        Tap("StartPage/NewGameButton");
        Tap(kProfiles + std::to_string(button));
        host.runner.Frames(90);
    }
    void Confirm() { Tap("StartPage/ChoosingPanel/InfoPanel/ConfirmButton"); }
    // The phone after a scene switch: app scenes in, the database ready and the story under way.
    void WaitForPhone() {
        ASSERT_TRUE(host.runner.RunUntil(
            [] {
                return host::SceneManager::IsLoaded(kHomePageScene) && AppSceneLoader::Instance &&
                       AppSceneLoader::Instance->ScenesLoaded() && SettingAppController::Instance;
            },
            10));
        host.runner.RunFor(1);
    }
    void OpenSettings() {
        ViewController::Instance->OpenApp(Utility::Setting);
        host.runner.RunFor(1.5);
    }
    // Starts over from the settings app, back on the start page with its profiles.
    void StartOverFromSettings() {
        OpenSettings();
        TapInSettings("Main/StartOver");
        TapInSettings("ProfileSwitchPage/Dialog/ConfirmButton");
        ASSERT_TRUE(host.runner.RunUntil(
            [] { return StartingModule::Instance && StartingModule::Instance->ProfileList().size() == 3; },
            2));
        host.runner.Frame();
    }

    Names Banners(Utility::App app) const {
        Names ids;
        if (NotificationController::Instance)
            for (NotificationView* v : NotificationController::Instance->GetNotificationViewList())
                if (v->Id().app == app) ids.push_back(v->Id().id);
        return ids;
    }
    static bool Shown(const std::string& path) {
        host::Object* o = host::Input::Find(path);
        return o && o->activeInHierarchy();
    }
    static std::string Progress() {
        return host::Storage::Exists(ProgressFile()) ? host::Storage::ReadAllText(ProgressFile()) : "";
    }
    static SettingViewController* Settings() { return SettingAppController::Instance->ViewController; }

    // A game of the first life, later on: the first situation is done and the second under way.
    void PlayIntoTheSecondSituation() {
        Choose(0);
        Confirm();
        WaitForPhone();
        Exec(WorkingDb(),
             "UPDATE Situation SET IsDone = 'True' WHERE ID = 10;"
             "INSERT INTO TextHistory VALUES (1, 10, 'False', 'Ann', 'Are you awake?');"
             "DELETE FROM StoryProgress; INSERT INTO StoryProgress VALUES (1, 's1', 11, 1);");
        host::Storage::WriteAllText(ProgressFile(),
                                    R"({"AppExeIdList":[{"AppExeId":"s1","SitId":11,"ClusterId":1}]})");
    }
};

TEST_F(JourneyTest, AFirstLaunchCopiesTheProfilesAndOffersOnlyANewGame) {
    EXPECT_EQ(host::Storage::ReadAllBytes(ProfileCopy()), host::Storage::ReadAllBytes(assets.DatabasePath()));
    EXPECT_FALSE(Shown("StartPage/ContinueButton"));
    EXPECT_TRUE(Shown("StartPage/NewGameButton"));

    Tap("StartPage/NewGameButton");
    EXPECT_TRUE(Shown("StartPage/ChoosingPanel"));
    EXPECT_EQ(StartingPageControl::Instance->ChoosingPanelInstruction->text(), kFirstPlayInstruction);
    const Names names = {"Mara Quill", "Theo Lark", "Ida Fenn", ""};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(StartingPageControl::Instance->Buttons[i]->Text()->text(), names[i]);
    // In the profile's colour, darkened where needed to read on the white card.
    const host::Color name = StartingPageControl::Instance->Buttons[0]->Text()->color();
    EXPECT_EQ(name,
              Contrast::Readable(DataBank::ProfileEntity::ColorPool::Green, host::Color::White(), 4.5f));
    EXPECT_GE(Contrast::Ratio(name, host::Color::White()), 4.5f);

    Tap("StartPage/ChoosingPanel/Back");
    EXPECT_FALSE(Shown("StartPage/ChoosingPanel"));
}

TEST_F(JourneyTest, ConfirmingAProfileWipesTheOldGameAndStartsItsFirstSituation) {
    // Left over from some earlier game.
    host::Prefs::SetInt("Profile", 3);
    host::Prefs::SetInt("Ended", 1);
    Choose(0);
    EXPECT_EQ(StartingPageControl::Instance->InfoTitle->text(), "Mara Quill");
    Confirm();
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 1);
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 0);
    WaitForPhone();

    EXPECT_TRUE(log.Has("File does not exist, write keelstone.db"));
    EXPECT_EQ(Rows(WorkingDb(), "SELECT Name FROM Profile ORDER BY ID"),
              (Table{{"Mara Quill"}, {"Theo Lark"}, {"Ida Fenn"}}));
    // The first situation is under way: its node is saved and its banner is up.
    EXPECT_NE(Progress().find("\"t1\""), std::string::npos) << Progress();
    EXPECT_EQ(Banners(Utility::Text), Names{"Ann"});
    // The chosen life came along into the phone.
    EXPECT_EQ(Settings()->ProfileName->text(), "Mara Quill <sprite=0>");
}

TEST_F(JourneyTest, ContinuingResumesTheStoredGameWhereItStopped) {
    PlayIntoTheSecondSituation();

    Relaunch();
    EXPECT_TRUE(Shown("StartPage/ContinueButton"));
    Tap("StartPage/ContinueButton");
    WaitForPhone();

    EXPECT_TRUE(log.Has("File Exists _ keelstone.db"));
    EXPECT_EQ(Rows(WorkingDb(), "SELECT Speaker, Content FROM TextHistory"),
              (Table{{"Ann", "Are you awake?"}}));
    EXPECT_EQ(Banners(Utility::Text), Names{"Ben"});
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 1);
    EXPECT_EQ(Settings()->ProfileName->text(), "Mara Quill <sprite=0>");
}

TEST_F(JourneyTest, ANewGameWhileAGameIsSavedStartsFromTheBeginning) {
    PlayIntoTheSecondSituation();

    Relaunch();
    Tap("StartPage/NewGameButton");
    EXPECT_EQ(StartingPageControl::Instance->ChoosingPanelInstruction->text(), kPlayAgainInstruction);
    Tap("StartPage/ChoosingPanel/Back");
    Choose(0);
    Confirm();
    // Both files are gone before the phone starts.
    EXPECT_FALSE(host::Storage::Exists(ProgressFile()));
    EXPECT_FALSE(host::Storage::Exists(WorkingDb()));
    WaitForPhone();

    EXPECT_TRUE(log.Has("File does not exist, write keelstone.db"));
    EXPECT_EQ(Rows(WorkingDb(), "SELECT count(*) FROM TextHistory"), (Table{{"0"}}));
    EXPECT_EQ(Banners(Utility::Text), Names{"Ann"});
    EXPECT_EQ(Progress().find("\"s1\""), std::string::npos) << Progress();
}

TEST_F(JourneyTest, AWorkingDatabaseThatCannotBeRemovedIsResetToTheShippedRows) {
    Choose(0);
    Confirm();
    WaitForPhone();
    // A game well under way: history in every table the phone writes, counters moved on.
    Exec(WorkingDb(),
         "UPDATE Situation SET IsDone = 'True';"
         "UPDATE Cluster SET IsDone = 'True';"
         "INSERT INTO TextHistory VALUES (1, 10, 'False', 'Ann', 'Are you awake?');"
         "INSERT INTO MailHistory VALUES (1, 10, 'True', 'Mara', 'Re: rent', 'Soon.');"
         "INSERT INTO BankHistory VALUES ('10', 'Rent', '-200', '200');"
         "INSERT INTO TeamHistory (Member, Value, Message) VALUES ('Cal', '1', 'Hi'), ('Cal', '-1', '');"
         "INSERT INTO Version (Number, Note) VALUES ('2', 'played');"
         "INSERT INTO MemoryHistory (SitID, Name, Value) VALUES (10, 'paid', 1);"
         "UPDATE News SET ShowOrder = 3;");
    StartingModule::RemoveFile = [](const std::string& path) {
        return path != WorkingDb() && host::Storage::Delete(path);
    };

    StartOverFromSettings();
    log.Clear();
    Choose(1);
    Confirm();

    EXPECT_TRUE(log.HasError("Write failed could not delete " + WorkingDb()));
    EXPECT_TRUE(log.Has("Execute SQL:INSERT INTO BankHistory SELECT * FROM SRCDB.BankHistory;"));
    EXPECT_TRUE(log.Has("Execute SQL:INSERT INTO sqlite_sequence SELECT * FROM SRCDB.sqlite_sequence;"));
    EXPECT_TRUE(log.Has("Table copied instead"));
    for (const std::string& table : StartingModule::NewGameTables()) {
        SCOPED_TRACE(table);
        const std::string all = "SELECT * FROM " + table + " ORDER BY rowid";
        EXPECT_EQ(Rows(WorkingDb(), all), Rows(assets.DatabasePath(), all));
    }
    EXPECT_EQ(Rows(WorkingDb(), "SELECT name, seq FROM sqlite_sequence"), (Table{{"Version", "1"}}));
    EXPECT_EQ(Rows(WorkingDb(), "SELECT count(*) FROM MemoryHistory"), (Table{{"0"}})) << "the marks go too";
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 2);
    WaitForPhone();
    EXPECT_TRUE(log.Has("File Exists _ keelstone.db"));
}

TEST_F(JourneyTest, TheEndingPaysTheCirclesHelpOnceAndItsBannerOpensTheRightLog) {
    struct Case {
        int button;
        bool good;
        std::string balanceAfterHelp;
        std::string page, life, balance, verdict, goal, epilogue;
    };
    // Neither has anything left to play; each has one (unnamed) member, so help is 0.55.
    const Case cases[] = {
        {2, true, "10.55", "GameLogGE", "Ida Fenn", "$10.55", "Goal met", "Keep going.",
         "Ida sleeps at last.\n\nOne friend stayed."},
        {1, false, "-49.45", "GameLogBE", "Theo Lark", "\u2212$49.45", "Goal not met",
         "Keep the family <i>afloat</i>.", "Theo sells the van."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good ? "good ending" : "bad ending");
        Choose(c.button);
        Confirm();
        WaitForPhone();

        EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
        EXPECT_EQ(Rows(WorkingDb(), "SELECT Activity, BankImpact, Balance FROM BankHistory"),
                  (Table{{"Help from your circle: each member chipped in", "0.55", c.balanceAfterHelp}}));
        ASSERT_EQ(Banners(Utility::Setting), Names{"GameEnd"});
        EXPECT_TRUE(Settings()->GameLogButton->gameObject()->activeSelf());

        // The banner opens the settings app straight on the log of this ending.
        NotificationView* banner = NotificationController::Instance->GetNotificationViewList().front();
        ASSERT_TRUE(host::Input::Tap(banner->gameObject()));
        host.runner.RunFor(1.5);
        EXPECT_EQ(ViewController::Instance->CurrentAppController(), SettingAppController::Instance);
        EXPECT_TRUE(SettingAppController::Instance->IsShow());
        EXPECT_EQ(ShownInSettings("GameLogGE"), c.good);
        EXPECT_EQ(ShownInSettings("GameLogBE"), !c.good);
        // It names the life and how it ended.
        EndingPage* facts = c.good ? Settings()->GoodEndingFacts : Settings()->BadEndingFacts;
        EXPECT_EQ(facts->Life->text(), c.life);
        EXPECT_EQ(facts->Balance->text(), c.balance);
        EXPECT_EQ(facts->Balance->color(), c.good ? facts->balanceColor : facts->lossColor);
        EXPECT_EQ(facts->Circle->text(), "1 person");
        EXPECT_EQ(facts->Verdict->text(), c.verdict);
        EXPECT_EQ(facts->Goal->text(), c.goal);
        EXPECT_EQ(facts->Epilogue->text(), c.epilogue) << "the ending's own words, under the facts";
        // Read, its banner leaves the phone; the settings app keeps the log within reach.
        EXPECT_EQ(Banners(Utility::Setting), Names{});

        // A later start offers the ending rather than more story, and marks the finished life.
        Relaunch();
        EXPECT_EQ(StartingPageControl::Instance->ContinueCaption->text(), "Read the ending");
        EXPECT_EQ(StartingPageControl::Instance->NewGameCaption->text(), "Start over");
        bool marked = false;
        for (ButtonControl* b : StartingPageControl::Instance->Buttons)
            marked |= b->Text()->text().find(FinishedLives::Mark(c.good)) != std::string::npos;
        EXPECT_TRUE(marked);
        // It reaches the end again at once, without paying the help a second time, and opens on it.
        Tap("StartPage/ContinueButton");
        WaitForPhone();
        EXPECT_EQ(Rows(WorkingDb(), "SELECT count(*) FROM BankHistory"), (Table{{"1"}}));
        host.runner.RunFor(2);
        EXPECT_TRUE(ShownInSettings(c.page));
        EXPECT_EQ(Banners(Utility::Setting), Names{});
        EXPECT_FALSE(Settings()->NeedToOpenGameLog);
        EXPECT_EQ(Settings()->CancelCaption->text(), "Not now");

        // Start over is on the ending page itself, below the ending's words.
        InSettings(c.page + "/Body")->GetComponent<host::ScrollRect>()->SetVerticalNormalizedPosition(0);
        host.runner.Frame();
        TapInSettings(c.page + "/Body/Column/StartOver/StartOverButton");
        EXPECT_TRUE(ShownInSettings("ProfileSwitchPage"));
        TapInSettings("ProfileSwitchPage/Dialog/ConfirmButton");
        ASSERT_TRUE(host.runner.RunUntil(
            [] { return StartingModule::Instance && StartingModule::Instance->ProfileList().size() == 3; },
            2));
        host.runner.Frame();
    }
}

TEST_F(JourneyTest, AProfileWithoutStrugglesHasNoSuchLineOnEitherPage) {
    Choose(1);
    const std::string facts =
        "<b>Age:</b> 41\n<b>Education:</b> Trade school\n<b>Family:</b> Married, two children\n"
        "<b>Residence:</b> A rented house on Hill Lane\n<b>Occupation:</b> Bus driver\n";
    // The start page adds the money the life starts with.
    EXPECT_EQ(StartingPageControl::Instance->BasicInfo->text(),
              facts + "<b>Starting money:</b> \u2212$50.00\n");
    Confirm();
    WaitForPhone();
    OpenSettings();
    TapInSettings("Main/TitleRow");
    EXPECT_TRUE(ShownInSettings("ProfileInfoPage"));
    EXPECT_EQ(Settings()->ProfileInfoControl->BasicInfo->text(), facts);
}

}  // namespace
