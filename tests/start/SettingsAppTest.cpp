/*
 * Runs the settings app's scene without taking pictures and checks which pages open, what they
 * say, how often they click and which files survive starting over. The fixture prepares the
 * assets, a sound hook and the profile holder, then registers the scene. Boot builds it and runs
 * the frame in which the controller appears, so nothing may use View() earlier. Tests of the
 * look-back page write their rows to the working database before they open it. The shape of its
 * balance line is also checked directly, on numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "ShippedGame.h"
#include "TestSupport.h"
#include "database/ChoiceRecord.h"
#include "database/ProfileEntity.h"
#include "database/StoryCalendar.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/ui/Accessible.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "layouts/AppDescriptors.h"
#include "layouts/SettingsAppLayout.h"
#include "shell/AudioManager.h"
#include "start/LookBackPage.h"
#include "start/ProfileInfoController.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"
#include "story/ProfileInfo.h"

namespace {

using DataBank::ProfileEntity;

// The app is reached through its static controller instance, and sounds through a static hook that
// points back at this fixture, so both outlive a single call and need care between tests.
struct SettingsAppTest : testing::Test {
    testing_support::HostFixture host;
    start_testing::ShippedAssets assets;
    int clicks = 0;  // Button_Default plays

    void SetUp() override {
        host::Storage::SetAppDataPath(assets.dir.path());
        auto* audio = host::Object::Create("Audio")->AddComponent<AudioManaging::AudioManager>();
        audio->AudioClipMap.Add(
            int(AudioManaging::AudioEnum::Button_Default),
            std::make_shared<AudioManaging::AudioClip>(AudioManaging::AudioClip{"click"}));
        // Counts instead of playing: a clip named "click" adds one and any other adds zero. The
        // function holds a pointer to this fixture, so TearDown has to clear it before the fixture
        // is gone.
        AudioManaging::AudioManager::PlayClipAtPoint = [this](const AudioManaging::AudioManager::Clip& clip,
                                                              host::Vec3) {
            clicks += clip->name == "click";
        };
        ProfileEntity mara;
        // Fields left out, such as Education, stay unset, and the page texts expected below have
        // no line for them. The marks in the goal are there to be turned into label markup.
        for (auto [field, value] : {std::pair{ProfileEntity::ID, "1"},
                                    {ProfileEntity::Color, "Green"},
                                    {ProfileEntity::Age, "29"},
                                    {ProfileEntity::Goal, "Save <bold>$300<end>."},
                                    {ProfileEntity::Challenges, "Rent."},
                                    {ProfileEntity::Name, "Mara Quill"}})
            mara.SetField(field, value);
        // The holder must exist before Boot, since the title row and the profile page are filled
        // from it when the app initialises.
        host::Object::Create("ProfileInfo")->AddComponent<ProfileInfo>()->SetProfile(mara);
        RegisterSettingsAppScene();
    }
    void TearDown() override { AudioManaging::AudioManager::PlayClipAtPoint = nullptr; }

    // Builds the app's scene; its controller registers and initialises at the first frame.
    void Boot() {
        host::SceneManager::BuildNow(AppDescriptors::kSettingsScene, true);
        host.runner.Frame();
        // Drops any click made while the scene started, so a test counts only its own.
        clicks = 0;
    }
    SettingViewController* View() const { return SettingAppController::Instance->ViewController; }

    // The names of the pages on screen, in a fixed order.
    std::vector<std::string> Shown() const {
        // Looks at each page's own flag, not at its parents, because the app's window is not
        // opened here. The look-back page is not in the list, so its tests check it themselves.
        // The start-over window comes last, after any page beneath it.
        std::vector<std::string> shown;
        for (host::RectTransform* page : {View()->ProfileInfoPage, View()->About, View()->Help,
                                          View()->GameLogGE, View()->GameLogBE, View()->ProfileSwitchPage})
            if (page->gameObject()->activeSelf()) shown.push_back(page->gameObject()->name());
        return shown;
    }
    using Names = std::vector<std::string>;
};

TEST_F(SettingsAppTest, OpeningSetsUpTheTitleRowAndTheProfilePage) {
    Boot();
    // The tag after the name draws picture 0 of the label's own sprite set, which is why that set
    // must hold exactly one sprite, as checked below.
    EXPECT_EQ(View()->ProfileName->text(), "Mara Quill <sprite=0>");
    ASSERT_TRUE(View()->Icon->sprite());
    EXPECT_EQ(View()->Icon->sprite()->name(), "svg/profile_green.svg");
    EXPECT_EQ(View()->ProfileName->spriteAsset().size(), 1u);
    EXPECT_FALSE(View()->GameLogButton->gameObject()->activeSelf());
    EXPECT_EQ(Shown(), Names{});
    EXPECT_EQ(View()->ProfileInfoControl->InfoTitle->text(), "Mara Quill");
    EXPECT_EQ(View()->ProfileInfoControl->BasicInfo->text(), "<b>Age:</b> 29\n");
    // The profile's <bold> and <end> come out as <b> and </b>. The thin spacer line follows the
    // goal because another section comes after it; the last section ends without one.
    EXPECT_EQ(View()->ProfileInfoControl->StruggleNGoal->text(),
              "<b><size=+2>Goal:</size></b>\nSave <b>$300</b>.<line-height=10%>\n </line-height>\n"
              "<b><size=+2>Challenges:</size></b>\nRent.");
    // Every profile colour has its picture, and so does a profile with none.
    for (const char* colour : {"Red", "Purple", "Green", "Blue", "Yellow", "Orange"})
        EXPECT_TRUE(View()->IconHashmap.ContainsKey(ProfileEntity::GetColor(std::string(colour)))) << colour;
    EXPECT_TRUE(View()->IconHashmap.ContainsKey(ProfileEntity::GetColor(std::nullopt)));
}

// Pins the order inside OnInit: the name is written before the picture is looked up, so a missing
// picture does not cost the player the name.
TEST_F(SettingsAppTest, AColourWithoutAPictureFailsAfterTheNameIsSet) {
    Boot();
    View()->IconHashmap.Remove(ProfileEntity::ColorPool::Green);
    // The name is emptied first. Otherwise the text left by Boot would satisfy the last check even
    // if OnInit had thrown before writing it.
    View()->ProfileName->SetText("");
    EXPECT_THROW(View()->OnInit(), std::out_of_range);
    EXPECT_EQ(View()->ProfileName->text(), "Mara Quill <sprite=0>");
}

TEST_F(SettingsAppTest, OpenPageShowsItsPageOverAnEmptyScreenExceptTheStartOverWindow) {
    struct Case {
        std::string param;
        Names shown;
        int sounds;
    };
    // A page replaces About and clicks twice. Switch leaves About open beneath it and clicks once.
    // Settings has no page to show, so About stays, yet the call still clicks once.
    const std::vector<Case> cases = {
        {"Profile", {"ProfileInfoPage"}, 2},
        {"About", {"About"}, 2},
        {"Help", {"Help"}, 2},
        {"GameLog", {"GameLogBE"}, 2},  // the game has not ended well (or at all)
        {"Switch", {"About", "ProfileSwitchPage"}, 1},
        {"Settings", {"About"}, 1},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        // Each case starts with only About open, whatever the case before it left. The clicks are
        // reset after that, so the ones made by opening About are not counted.
        View()->HideAllPages();
        View()->OpenPage("About");
        clicks = 0;
        View()->OpenPage(c.param);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(clicks, c.sounds);
    }
    // Closing the window leaves the page beneath it open.
    View()->CloseSwitchWindow();
    EXPECT_EQ(Shown(), Names{"About"});
}

TEST_F(SettingsAppTest, TheEndOfGameBannerOpensTheAppOnTheLogOfTheRecordedEnding) {
    for (bool good : {true, false}) {
        SCOPED_TRACE(good ? "good ending" : "bad ending");
        Boot();
        // A page and the window are left open on purpose: the next showing has to close both and
        // leave nothing but the log.
        View()->OpenPage("Help");
        View()->OpenPage("Switch");
        SettingAppController::Instance->EndGame(good);
        EXPECT_TRUE(View()->GameLogButton->gameObject()->activeSelf());
        // The request is used up by one showing. The first call opens the log and clears the flag,
        // so the second finds no request and shows the main screen.
        SettingAppController::Instance->OpenSummary();
        SettingAppController::Instance->OnShowBeforeTransition();
        EXPECT_EQ(Shown(), Names{good ? "GameLogGE" : "GameLogBE"});
        EXPECT_FALSE(View()->NeedToOpenGameLog);
        // The next opening is an ordinary one again: the main screen, every page closed.
        SettingAppController::Instance->OnShowBeforeTransition();
        EXPECT_EQ(Shown(), Names{});
        // Removes this round's controller at once, so that the second round's Boot brings up a
        // fresh one with no ending recorded.
        host::DestroyImmediate(SettingAppController::Instance->gameObject());
    }
}

TEST_F(SettingsAppTest, NoStoryNodeIsMeantForTheSettingsApp) {
    Boot();
    // The null node shows that the refusal does not depend on what the node holds.
    EXPECT_THROW(SettingAppController::Instance->ExecuteAppExecution(nullptr), std::logic_error);
}

TEST_F(SettingsAppTest, StartingOverReturnsToTheStartPageAndKeepsTheGamesFiles) {
    host::SceneManager::Register("Start", [] { host::Object::Create("StartPage"); });
    Boot();
    host::Storage::WriteAllText(start_testing::ProgressFile(), "{}");
    // The object returned here is dropped straight away; only the database file it leaves on disk
    // matters to the check at the end.
    testing_support::FixtureDb::Working();
    View()->StartNewProfile();
    EXPECT_EQ(clicks, 1);
    // The scene switch is complete only after a frame has run, so the loaded scenes are checked
    // after it and not straight after the call.
    host.runner.Frame();
    EXPECT_TRUE(host::SceneManager::IsLoaded("Start"));
    EXPECT_FALSE(host::SceneManager::IsLoaded(AppDescriptors::kSettingsScene));
    EXPECT_TRUE(host::Storage::Exists(start_testing::ProgressFile()));
    EXPECT_TRUE(host::Storage::Exists(start_testing::WorkingDb()));
}

}  // namespace

namespace {

TEST_F(SettingsAppTest, TheLookBackListsTheChosenRepliesInOrderWithWhatTheyLedToAndTheBalanceLine) {
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    db.Insert("Team", {"ID", "Member"}, {{4, "Jonas"}});
    // The effects belong to the node a reply leads to: choosing t2 costs 40, and t5 takes team
    // member 4, Jonas, down by one, which the page words as leaving the circle.
    db.Insert("Text", {"ID", "BankImpact", "BankSummary", "TeamMember", "TeamValue", "TeamMessage"},
              {{"t2", "-40", "Bus pass", "", "", ""}, {"t5", "0", "", "4", "-1", "Jonas is hurt"}});
    db.Insert("Mail", {"ID", "BankImpact", "BankSummary", "TeamMember", "TeamValue", "TeamMessage"},
              {{"m3", "120", "Refund", "", "", ""}});
    // The last column is the running balance: 100, then 100 - 40 = 60, then 60 + 120 = 180. Its
    // first and last values give the range text expected below.
    db.Insert("BankHistory",
              {{"1", "Start", "0", "100"}, {"2", "Bus pass", "-40", "60"}, {"3", "Refund", "120", "180"}});
    DataBank::ChoiceRecord::Write("Text", 1, "t1", "t2", "I'll take the bus");
    DataBank::ChoiceRecord::Write("Mail", 2, "m1", "m3", "Ask for the refund");
    DataBank::ChoiceRecord::Write("Text", 3, "t4", "t6", "Not tonight");
    // Node t4 now has two recorded replies. The expected rows hold only this later one, so a
    // replayed node shows its latest choice and not both.
    DataBank::ChoiceRecord::Write("Text", 3, "t4", "t5",
                                  "Not ever");  // the node played again after a restart
    Boot();
    View()->OpenPage("LookBack");
    ASSERT_TRUE(View()->LookBack->gameObject()->activeSelf());
    std::vector<std::string> rows;
    for (host::Object* row : View()->LookBackFacts->list->gameObject()->Children()) {
        // The list may hold other children than replies, so rows are picked by name.
        if (row->name() != "Choice") continue;
        host::Object* led = row->Find("Led");
        rows.push_back(row->Find("Reply")->GetComponent<host::Label>()->text() + " | " +
                       (led->activeSelf() ? led->GetComponent<host::Label>()->text() : ""));
    }
    // The minus is the typographic sign U+2212, not a hyphen, and the quotation marks are curly,
    // so plain ASCII text would not match.
    EXPECT_EQ(rows, (Names{"\u201CI'll take the bus\u201D | \u2212$40.00 Bus pass",
                           "\u201CAsk for the refund\u201D | +$120.00 Refund",
                           "\u201CNot ever\u201D | Jonas left your circle"}));
    EXPECT_FALSE(View()->LookBackFacts->emptyNote->activeSelf());
    EXPECT_EQ(View()->LookBackFacts->balanceRange->text(), "From $100.00 to $180.00");
    EXPECT_EQ(View()->LookBackFacts->balanceLine->points().size(), 4u);  // the opening balance and three
    // Hand-checked: the furthest balance from zero (180) touches the top of a 300 × 200 box.
    const auto points = LookBackPage::LinePoints({100, -60, 180}, 300, 200);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].first, 0);
    // Zero lies at half the height, 100, and the largest distance from zero, 180, fills the other
    // half. So 100 lands at 100 + 55.56 = 155.56 and -60 at 100 - 33.33 = 66.67. Across, the three
    // points are evenly spaced at 0, 150 and 300.
    EXPECT_NEAR(points[0].second, 100 + 100.f / 180 * 100, 0.01);
    EXPECT_FLOAT_EQ(points[1].first, 150);
    EXPECT_NEAR(points[1].second, 100 - 60.f / 180 * 100, 0.01);
    EXPECT_FLOAT_EQ(points[2].second, 200);
}

TEST_F(SettingsAppTest, EachChosenReplyShowsTheStoryDateItWasChosenOnAndAnOldOneNone) {
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    DataBank::ChoiceRecord::Write("Text", 1, "t1", "t2", "Before dates");  // an old save's row
    std::string at = "2026-10-14T09:30";
    // The clock reads the variable by reference, so assigning a new time below is enough to date
    // the next choice. It is cleared before Boot because it must not outlive that local variable.
    DataBank::StoryCalendar::stampNow = [&] { return at; };
    DataBank::ChoiceRecord::Write("Text", 2, "t3", "t4", "In October");
    at = "2027-03-02T21:05";
    DataBank::ChoiceRecord::Write("Mail", 3, "m1", "m2", "In March");
    DataBank::StoryCalendar::stampNow = nullptr;
    Boot();
    View()->OpenPage("LookBack");
    std::vector<std::string> rows, heard;
    for (host::Object* row : View()->LookBackFacts->list->gameObject()->Children()) {
        if (row->name() != "Choice") continue;
        // Collected beside the visible text so that the spoken form of the same row can be
        // compared with it.
        heard.push_back(host::Accessible::LabelsText(row));
        host::Object* when = row->Find("When");
        rows.push_back((when->activeSelf() ? when->GetComponent<host::Label>()->text() : "-") + " " +
                       row->Find("Reply")->GetComponent<host::Label>()->text());
    }
    // The date shows the month and the day without the year or a leading zero, so 2027-03-02 reads
    // "Mar 2". The undated row keeps its place, with its date label switched off.
    EXPECT_EQ(rows, (Names{"- \u201CBefore dates\u201D", "Oct 14 \u201CIn October\u201D",
                           "Mar 2 \u201CIn March\u201D"}));
    // Read aloud, a row's date comes with it.
    EXPECT_EQ(heard[1], "Oct 14. \u201CIn October\u201D");
}

// Over story time the balance holds until its next change; a change without a time (an old
// save's) sits by its order between the stamped ones around it.
TEST(LookBackLine, StepsOverStoryTime) {
    using Step = LookBackPage::Step;
    // A step is a minute and the balance from then on; a missing minute marks a change with no
    // time recorded.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::pair<float, float>> points;  // in a 100 × 200 box over minutes 0..1000
    };
    // Each step gives two points, so a change draws a vertical edge: at minute 250 the line
    // reaches x = 25 at the old height and drops there to the new one. The unstamped change lies
    // halfway between 0 and 600, at 300, hence x = 30. Minutes -500 and 4000 are held to the
    // edges, 0 and 100. Heights follow the largest balance, so a lone 50 sits at the top, 200.
    const std::vector<Case> cases = {
        {"one balance all along", {{0, 50}}, {{0, 200}, {100, 200}}},
        {"a change holds to the end", {{0, 100}, {250, -100}}, {{0, 200}, {25, 200}, {25, 0}, {100, 0}}},
        {"an unstamped change between stamped ones",
         {{0, 100}, {std::nullopt, 50}, {600, -100}},
         {{0, 200}, {30, 200}, {30, 150}, {60, 150}, {60, 0}, {100, 0}}},
        {"a stamp before the start or after the end stays in the box",
         {{-500, 100}, {4000, 0}},
         {{0, 200}, {100, 200}, {100, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        const auto points = LookBackPage::TimePoints(c.steps, 0, 1000, 100, 200);
        // A wrong number of points stops the test here, before the loop could read past the end of
        // the expected list.
        ASSERT_EQ(points.size(), c.points.size()) << c.what;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].first, c.points[i].first, 0.01) << c.what << " point " << i;
            EXPECT_NEAR(points[i].second, c.points[i].second, 0.01) << c.what << " point " << i;
        }
    }
}

TEST_F(SettingsAppTest, TheLookBackOfAStoryWithoutChoicesSaysSo) {
    // The working database is created but given no rows, so both the list of choices and the bank
    // history are empty.
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    Boot();
    View()->OpenPage("LookBack");
    EXPECT_TRUE(View()->LookBackFacts->emptyNote->activeSelf());
    EXPECT_EQ(View()->LookBackFacts->balanceRange->text(), "No bank changes yet");
}

}  // namespace
