/*
 * Builds the start scene over a small shipped database and checks what the page shows, how it
 * answers taps and what it leaves in the data folder. The fixture points the app data path at the
 * shipped assets and registers the scenes; Open then builds the page and runs its first frames.
 * Expectations are read from two singletons, StartingModule for the loaded profiles and the
 * starting of games and StartingPageControl for the widgets, and from the files and preferences
 * behind them. Some tests open the page for several cases in a row; where they reset the world in
 * between, the path and the scenes have to be set up again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "TestSupport.h"
#include "database/ProfileEntity.h"
#include "database/StoryRecord.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/StartLayout.h"
#include "shell/Contrast.h"
#include "start/ButtonControl.h"
#include "start/StartingModule.h"
#include "start/StartingPageControl.h"
#include "story/ProfileInfo.h"

namespace {

using DataBank::ProfileEntity;
using start_testing::Rows;

// Members are built in this order and destroyed in reverse, so the host outlives the assets and
// the log capture.
struct StartPageTest : testing::Test {
    testing_support::HostFixture host;
    start_testing::ShippedAssets assets;
    testing_support::LogCapture log;

    void SetUp() override {
        // The path has to be set before a page is built, because loading reads the shipped
        // database from there.
        host::Storage::SetAppDataPath(assets.dir.path());
        RegisterStartScene();
        // One object is enough of a HomePage for IsLoaded to tell whether a game was started.
        host::SceneManager::Register("HomePage", [] { host::Object::Create("Phone"); });
    }
    // RemoveFile is static, so a replacement left by one test would still decide about deletions
    // in the next.
    void TearDown() override { StartingModule::RemoveFile = nullptr; }

    // Builds the page; `beforeFirstFrame` may change the layout's wiring as a scene editor would.
    void Open(const std::function<void()>& beforeFirstFrame = {}) {
        host::SceneManager::BuildNow(kStartScene, false);
        if (beforeFirstFrame) beforeFirstFrame();
        // Tests read the profile list and the buttons right after Open, so loading has to be
        // finished within these four frames.
        host.runner.Frames(4);
    }
    StartingPageControl* Page() const { return StartingPageControl::Instance; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // A profile without a name gives an empty string, so the positions still match those in
        // the list.
        for (const ProfileEntity& p : StartingModule::Instance->ProfileList())
            names.push_back(p.GetField(ProfileEntity::Name).value_or(""));
        return names;
    }
    void Tap(const std::string& path) {
        // A failed ASSERT returns from Tap alone: the frame is skipped, but the calling test goes
        // on.
        ASSERT_TRUE(host::Input::TapObject(path)) << path;
        host.runner.Frame();
    }
    float PanelY() const { return Page()->ContentPanel->localPosition().y; }
};

// Runs once without and once with an earlier copy in place. In both cases the copy must end up
// equal to the shipped file byte for byte, so it is replaced as a whole and not merged.
TEST_F(StartPageTest, EveryVisitWritesTheProfileCopyFromTheShippedBytes) {
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "an old copy is there" : "first visit");
        log.Clear();
        // The row with ID 9 exists only in the old copy, so it would show up in Names if anything
        // of that file survived. The fixture database goes out of scope before the page opens.
        if (stale) {
            testing_support::FixtureDb old = testing_support::FixtureDb::ProfileCopy();
            old.Insert("Profile", {"ID", "Name"}, {{9, "Someone Gone"}});
        }
        Open();
        EXPECT_EQ(host::Storage::ReadAllBytes(start_testing::ProfileCopy()),
                  host::Storage::ReadAllBytes(assets.DatabasePath()));
        EXPECT_EQ(log.Has("File Exists, try to replace"), stale);
        EXPECT_TRUE(log.Has("Start Loading"));
        EXPECT_TRUE(log.Has("Loaded DB: " +
                            std::to_string(host::Storage::ReadAllBytes(assets.DatabasePath()).size())));
        EXPECT_EQ(Names(), (std::vector<std::string>{"Mara Quill", "Theo Lark", "Ida Fenn"}));
        // The reset comes first, then the path and the scene are set again for the next pass.
        host::World::Reset();
        host::Storage::SetAppDataPath(assets.dir.path());
        RegisterStartScene();
    }
}

// With the shipped file missing, the list stays empty, no copy is written, the error is logged and
// the first button cannot be pressed. The ten extra frames show that nothing arrives late either.
TEST_F(StartPageTest, AnUnreadableShippedDatabaseLeavesThePageWithoutProfiles) {
    std::remove(assets.DatabasePath().c_str());
    Open();
    host.runner.Frames(10);
    EXPECT_TRUE(StartingModule::Instance->ProfileList().empty());
    EXPECT_FALSE(host::Storage::Exists(start_testing::ProfileCopy()));
    EXPECT_TRUE(log.Contains("File not found"));
    EXPECT_FALSE(Page()->Buttons[0]->Button()->interactable());
}

// With three profiles, six buttons give three filled and three left blank and disabled, while two
// buttons give two filled and the third profile has no place.
TEST_F(StartPageTest, ProfileButtonsAreFilledUpToTheSmallerOfBothCounts) {
    struct Case {
        size_t buttons;
        std::vector<std::string> names;  // per button, "" for one left as it was
    };
    for (const Case& c : {Case{6, {"Mara Quill", "Theo Lark", "Ida Fenn", "", "", ""}},
                          Case{2, {"Mara Quill", "Theo Lark"}}}) {
        SCOPED_TRACE(c.buttons);
        // The resize runs between building the scene and its first frame, so the buttons are
        // filled by the changed count.
        Open([&] { Page()->Buttons.resize(c.buttons); });
        ASSERT_EQ(Page()->Buttons.size(), c.buttons);
        for (size_t i = 0; i < c.buttons; ++i) {
            ButtonControl* b = Page()->Buttons[i];
            EXPECT_EQ(b->Text()->text(), c.names[i]);
            EXPECT_EQ(b->Button()->interactable(), !c.names[i].empty());
        }
        ButtonControl* theo = Page()->Buttons[1];
        // The button carries the profile's ID from the database, not its own position: index 1
        // holds ID 2.
        EXPECT_EQ(theo->ProfileId, 2);
        // Darkened to read at 4.5:1 on the white card.
        EXPECT_EQ(theo->Text()->color(),
                  Contrast::Readable(ProfileEntity::ColorPool::Blue, host::Color::White(), 4.5f));
        // The comparison above only ties the colour to Contrast::Readable; this one measures the
        // resulting ratio itself.
        EXPECT_GE(Contrast::Ratio(theo->Text()->color(), host::Color::White()), 4.5f);
        host::World::Reset();
        host::Storage::SetAppDataPath(assets.dir.path());
        RegisterStartScene();
    }
}

// The skipped profile leaves no gap. Of three rows the second is dropped, so Ida moves up to
// button 1 and button 2 stays blank and disabled.
TEST_F(StartPageTest, AnIdThatIsNotANumberSkipsOnlyThatProfile) {
    assets.db.Exec("UPDATE Profile SET ID = 'two' WHERE Name = 'Theo Lark'");
    Open();
    EXPECT_EQ(Page()->Buttons[0]->Text()->text(), "Mara Quill");
    EXPECT_EQ(Page()->Buttons[1]->Text()->text(), "Ida Fenn");
    EXPECT_TRUE(Page()->Buttons[1]->Button()->interactable());
    EXPECT_EQ(Page()->Buttons[2]->Text()->text(), "");
    EXPECT_FALSE(Page()->Buttons[2]->Button()->interactable());
    EXPECT_TRUE(log.HasError("Profile skipped: its ID \"two\" is not a number"));
}

TEST_F(StartPageTest, TheInformationPanelSlidesUpFromTheBottomAndBackDown) {
    Open();
    Tap("StartPage/NewGameButton");
    const float centre = Page()->InfoCenterPos.y, down = Page()->InfoDownPos().y;
    // The lower position is exactly one panel height below the centre.
    EXPECT_FLOAT_EQ(centre - down, Page()->ContentPanel->rect().height);
    EXPECT_FALSE(Page()->ContentPanel->gameObject()->activeSelf());

    // One frame of 1/60 s at speed 10 covers a sixth of the way.
    Tap("StartPage/ChoosingPanel/Profiles/ProfileButton0");
    EXPECT_TRUE(Page()->ContentPanel->gameObject()->activeSelf());
    EXPECT_NEAR(PanelY(), down + (centre - down) / 6, 0.5f);
    EXPECT_EQ(Page()->InfoTitle->text(), "Mara Quill");
    host.runner.Frames(4);
    const float midway = PanelY();

    // Another profile while it moves (the shade over the list takes taps, so the button is
    // pressed directly): its texts, and the slide starts again from the bottom.
    Page()->Buttons[1]->Button()->Press();
    EXPECT_EQ(Page()->InfoTitle->text(), "Theo Lark");
    // No frame has run since the press, so the slide is expected to take its first step within the
    // press itself. A slide that went on from where it was would stand above midway.
    EXPECT_NEAR(PanelY(), down + (centre - down) / 6, 0.5f);
    EXPECT_LT(PanelY(), midway);
    host.runner.Frames(120);
    // The comparison with the centre is exact, so the slide has to finish on its target and not
    // merely come near it.
    EXPECT_FLOAT_EQ(PanelY(), centre);

    Tap("StartPage/ChoosingPanel/InfoPanel/DismissButton");
    host.runner.Frames(120);
    EXPECT_FLOAT_EQ(PanelY(), down);
    // The panel is switched off once it is down, matching its state before the first tap.
    EXPECT_FALSE(Page()->ContentPanel->gameObject()->activeSelf());
}

TEST_F(StartPageTest, ThePanelShowsTheProfilesFactsGoalAndChallenges) {
    Open();
    StartingModule::Instance->CheckProfileInfo(1);
    // Shows how stored text is turned into label text: money "400" becomes "$400.00", and in the
    // goal below "<bold>$300<end>" becomes "<b>$300</b>".
    EXPECT_EQ(Page()->BasicInfo->text(),
              "<b>Age:</b> 29\n<b>Education:</b> Second year at Harbour College\n"
              "<b>Family:</b> Lives with her brother Sam (17)\n<b>Residence:</b> A shared flat on Dock Road\n"
              "<b>Occupation:</b> Night-shift baker\n<b>Struggles:</b> An old debt to a payday lender\n"
              "<b>Starting money:</b> $400.00\n");
    EXPECT_EQ(Page()->GoalnChallenge->text(),
              "<b><size=+2>Goal:</size></b>\nSave <b>$300</b> by spring.<line-height=10%>\n </line-height>\n"
              "<b><size=+2>Challenges:</size></b>\nRent, a failing oven and a brother who needs her.");
    // A profile that is not listed changes nothing.
    StartingModule::Instance->CheckProfileInfo(42);
    EXPECT_EQ(Page()->InfoTitle->text(), "Mara Quill");
}

TEST_F(StartPageTest, EachProfileOpensAtTheTopOfItsTextsWithAHintWhileMoreIsBelow) {
    Open();
    Tap("StartPage/NewGameButton");
    Tap("StartPage/ChoosingPanel/Profiles/ProfileButton0");
    host.runner.Frames(120);
    host::ScrollRect* texts = Page()->InfoScroll;
    host::Object* hint = Page()->ContentPanel->gameObject()->Find("Details/MoreBelow");
    ASSERT_TRUE(texts && hint);
    // The fixture's texts are short; make them long enough to scroll.
    Page()->BasicInfo->SetText(std::string(40, '\n') + "The end");
    // The hint is checked only after the frames that follow the new text, which give the page time
    // to take in the changed height.
    host.runner.Frames(2);
    EXPECT_TRUE(hint->activeSelf());
    // Position 0 is the bottom of the texts and 1 the top.
    texts->SetVerticalNormalizedPosition(0);
    host.runner.Frames(2);
    EXPECT_FALSE(hint->activeSelf()) << "nothing more below the bottom";

    // The first profile is left scrolled to the bottom, so a position carried over to the next one
    // would read 0 instead of 1.
    Tap("StartPage/ChoosingPanel/InfoPanel/DismissButton");
    host.runner.Frames(120);
    Page()->Buttons[1]->Button()->Press();
    EXPECT_EQ(Page()->InfoTitle->text(), "Theo Lark");
    Page()->BasicInfo->SetText(std::string(40, '\n') + "The end");  // long again, to see where it opens
    host.runner.Frames(2);
    EXPECT_FLOAT_EQ(texts->verticalNormalizedPosition(), 1);
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(StartPageTest, ContinueNamesWhoseStoryItIs) {
    struct Case {
        int stored;
        const char* caption;
    } cases[] = {{1, "Continue Mara\u2019s story"}, {2, "Continue Theo\u2019s story"}, {42, "Continue"}};
    // SetValue below writes into the working database, so that has to exist first.
    testing_support::FixtureDb::Working();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The saved game names its life; preferences that say otherwise are put right.
        DataBank::StoryRecord::SetValue("Profile", c.stored);
        // The preference disagrees with the saved game in the first and last case. ID 42 is not a
        // listed profile: the preference still follows the saved game, but the caption stays a
        // plain "Continue".
        host::Prefs::SetInt("Profile", 2);
        Open();
        EXPECT_EQ(host::Prefs::GetInt("Profile"), c.stored);
        EXPECT_EQ(Page()->ContinueCaption->text(), c.caption);
    }
    struct Named {
        const char* name;
        const char* caption;
    } names[] = {{"Chris Vale", "Continue Chris\u2019 story"},
                 {" Mara Quill", "Continue Mara\u2019s story"},
                 {"   ", "Continue"},
                 {"", "Continue"}};
    // The caption uses the first word of the name. "Chris" ends in s and takes the apostrophe
    // alone, a leading space is passed over, and a blank or empty name gives no name at all.
    for (const Named& n : names) {
        DataBank::ProfileEntity profile;
        profile.SetField(DataBank::ProfileEntity::Name, n.name);
        EXPECT_EQ(StartingPageControl::ContinueText(&profile), n.caption) << '"' << n.name << '"';
    }
}

// With the preferences lost, the start page takes the life from the saved game as the story does:
// Continue names it, and the phone's game log gets its record.
TEST_F(StartPageTest, WithThePreferencesLostContinueStillNamesAndCarriesTheSavedLife) {
    // No preference is set in this test, so the saved game is the one place that names profile 2.
    testing_support::FixtureDb::Working();
    DataBank::StoryRecord::SetValue("Profile", 2);
    Open();
    EXPECT_EQ(Page()->ContinueCaption->text(), "Continue Theo\u2019s story");
    StartingModule::Instance->GoToPlayScene();
    ASSERT_NE(ProfileInfo::Instance, nullptr);
    EXPECT_EQ(ProfileInfo::Instance->ProfileEntity().GetField(ProfileEntity::Name).value_or(""), "Theo Lark");
}

// Forces both ways of resetting to fail: the working file cannot be deleted, and the table copy
// tried instead breaks off partway. The call must throw, and tables, preferences and scene must
// stay as they were.
TEST_F(StartPageTest, AFailedResetLeavesEveryTableAsItWasAndTheGameUnstarted) {
    Open();
    testing_support::FixtureDb working = testing_support::FixtureDb::Working();
    // This row has to survive the failed reset; the working database is otherwise no evidence that
    // earlier steps were undone.
    working.Insert("BankHistory", {{"3", "Rent", "-200", "200"}});
    working.Exec("DROP TABLE News");  // the copy fails at the fifth table
    host::Prefs::SetInt("Profile", 3);
    host::Prefs::SetInt("Ended", 1);
    // Refuses the working database alone; other files are still deleted as usual.
    StartingModule::RemoveFile = [](const std::string& path) {
        return path != start_testing::WorkingDb() && host::Storage::Delete(path);
    };

    EXPECT_ANY_THROW(StartingModule::Instance->StartANewProfile(1));
    EXPECT_TRUE(log.HasError("Write failed could not delete " + start_testing::WorkingDb()));
    EXPECT_FALSE(log.Has("Table copied instead"));
    EXPECT_EQ(working.Rows("SELECT Activity FROM BankHistory"), (start_testing::Table{{"Rent"}}));
    // StartANewProfile was asked for profile 1, so finding 3 here, and Ended still 1, shows that
    // the preferences are not touched before the reset has succeeded.
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 3);
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
    // Gives a scene change that might have been queued the frame it needs to show.
    host.runner.Frame();
    EXPECT_FALSE(host::SceneManager::IsLoaded("HomePage"));
}

TEST_F(StartPageTest, OnlyTheSchemasTablesInTheDataFolderCanBeCopied) {
    // A quote in the folder's name would break a statement that pasted the path in.
    const std::string folder = host.data.File("it's mine");
    std::filesystem::create_directory(folder);
    host::Storage::SetDataPath(folder);
    Open();
    testing_support::FixtureDb working = testing_support::FixtureDb::Working();
    // Both arguments are checked before use: a table name has to be one of the schema's, and the
    // database has to be a plain file name inside the data folder, so "../" is refused.
    EXPECT_THROW(StartingModule::Instance->CopyTable("Keelstone.db", {"Profile; DROP TABLE Text"}),
                 std::invalid_argument);
    EXPECT_THROW(StartingModule::Instance->CopyTable("../Keelstone.db", {"Profile"}), std::invalid_argument);
    // The Text table is still there, so the DROP inside the table name was never run.
    EXPECT_EQ(working.Value("SELECT count(*) FROM sqlite_master WHERE name = 'Text'"), "1");
    // A valid call has to work through the folder with the quote in its name, and it brings over
    // the three shipped profiles.
    StartingModule::Instance->CopyTable("Keelstone.db", {"Profile"});
    EXPECT_EQ(working.Value("SELECT count(*) FROM Profile"), "3");
}

// A stored ID that is listed replaces the carried profile; with 99, which is not listed, the
// profile already carried is kept and the game still opens.
TEST_F(StartPageTest, ContinuingCarriesTheStoredProfileWhenItIsListed) {
    struct Case {
        int stored;
        std::string carried;
    };
    for (const Case& c : {Case{2, "Theo Lark"}, Case{99, "Kept From Before"}}) {
        SCOPED_TRACE(c.stored);
        Open();
        // The carried profile and the preference are set once the page is open, so that its own
        // start cannot change them before GoToPlayScene reads them.
        ProfileEntity before;
        before.SetField(ProfileEntity::Name, "Kept From Before");
        ProfileInfo::Instance->SetProfile(before);
        host::Prefs::SetInt("Profile", c.stored);
        StartingModule::Instance->GoToPlayScene();
        host.runner.Frame();
        EXPECT_TRUE(host::SceneManager::IsLoaded("HomePage"));
        ASSERT_NE(ProfileInfo::Instance, nullptr);
        EXPECT_EQ(ProfileInfo::Instance->ProfileEntity().GetField(ProfileEntity::Name), c.carried);
        host::World::Reset();
        host::Storage::SetAppDataPath(assets.dir.path());
        RegisterStartScene();
        // This test loads HomePage in each pass, so it is registered again along with the start
        // scene.
        host::SceneManager::Register("HomePage", [] { host::Object::Create("Phone"); });
    }
}

}  // namespace
