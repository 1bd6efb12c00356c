// The start page's books of lives: the shipped ones first, then each story pack's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FolderPack.h"
#include "ShippedGame.h"
#include "SmallPack.h"
#include "TestSupport.h"
#include "database/PackGame.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/input/Input.h"
#include "host/input/KeyboardFocus.h"
#include "host/ui/Accessible.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "layouts/StartLayout.h"
#include "start/ButtonControl.h"
#include "start/StartingModule.h"
#include "start/StartingPageControl.h"
#include "start/StoryShelf.h"
#include "story/PackRules.h"

namespace {

namespace fs = std::filesystem;
using DataBank::ProfileEntity;

// Puts two packs in the stories folder beside the shipped database, one that opens and one that
// does not, which makes three books. Tests move through them by book index: 0 is the shipped book,
// 1 the small pack and 2 the torn one.
struct StoryBooksTest : testing::Test {
    testing_support::HostFixture host;
    start_testing::ShippedAssets assets;
    testing_support::TempDir sources;
    // Initialised after host, which is declared first, so DataPath is asked only once the host
    // fixture has been set up.
    std::string stories = host::Storage::DataPath() + "/stories";

    void SetUp() override {
        UseStoryPackRules();
        host::Storage::SetAppDataPath(assets.dir.path());
        RegisterStartScene();
        host::SceneManager::Register("HomePage", [] { host::Object::Create("Phone"); });
        fs::create_directories(stories);
        // Found in file name order: the good pack, then the one that does not open.
        testing_support::WriteSmallStory(sources.path());
        auto errors = content::BuildFolderPack(sources.path(), stories + "/a-small.keelstone", "test");
        ASSERT_TRUE(errors.empty()) << content::Diagnostics::Format(errors.front());
        // Only the opening words of a SQLite header, so the file is found by its name but cannot
        // be opened as a database. The temporary stream closes at the end of the statement, so the
        // bytes are written before a page looks for them.
        std::ofstream(stories + "/b-torn.keelstone") << "SQLite format 3";
    }
    // storyFile is static, so a value left in it would reach the next test.
    void TearDown() override { StoryShelf::storyFile.clear(); }
    void Open() {
        host::SceneManager::BuildNow(kStartScene, false);
        host.runner.Frames(4);
    }
    StartingPageControl* Page() const { return StartingPageControl::Instance; }
    std::vector<std::string> Lives() const {
        std::vector<std::string> names;
        // Counts just the buttons that can be pressed, so slots a book does not fill are left out
        // and a book that did not open gives an empty list.
        for (ButtonControl* b : Page()->Buttons)
            if (b->Button()->interactable()) names.push_back(b->Text()->text());
        return names;
    }
    // Lets one comparison check both text and visibility: a hidden label never matches by the text
    // it still holds.
    std::string Shown(host::Label* label) const {
        return label->gameObject()->activeSelf() ? label->text() : "(hidden)";
    }
};

TEST_F(StoryBooksTest, TheShippedLivesComeFirstThenEachPackAsABookOfItsOwn) {
    Open();
    ASSERT_EQ(Page()->BookCount(), 3);
    EXPECT_EQ(Lives(), (std::vector<std::string>{"Mara Quill", "Theo Lark", "Ida Fenn"}));
    EXPECT_EQ(Shown(Page()->BookTitle), kShippedBookTitle);
    EXPECT_FALSE(Page()->PreviousBook->activeSelf());

    Page()->GoToProfileChoosingPage();
    host.runner.Frame();
    // The keys and the reader reach the arrow as a finger does.
    bool reachable = false;
    for (const auto& target : host::KeyboardFocus::Targets())
        reachable = reachable || (target.button->gameObject() == Page()->NextBook && target.reachable);
    EXPECT_TRUE(reachable);
    // Searching backwards from position 0 finds the words only at the very start, so this is a
    // test for a prefix.
    EXPECT_EQ(host::Accessible::Describe(Page()->NextBook).rfind("Next book of lives", 0), 0u)
        << host::Accessible::Describe(Page()->NextBook);
    // A swipe to the left turns to the next book, as a page.
    host::Input::Drag({900, 1200}, {300, 1180});
    host.runner.Frames(2);
    EXPECT_EQ(Page()->CurrentBook(), 1);
    EXPECT_EQ(Lives(), std::vector<std::string>{"Ann Pike"});
    EXPECT_EQ(Shown(Page()->BookTitle), "Small Hours");
    EXPECT_EQ(Shown(Page()->BookPage), "by A. Writer · 2 of 3");
    EXPECT_EQ(Shown(Page()->BookNote), "(hidden)");

    // The arrow turns on to the pack that did not open: greyed, with its reason, nothing to start.
    ASSERT_TRUE(host::Input::Tap(Page()->NextBook));
    host.runner.Frame();
    EXPECT_EQ(Page()->CurrentBook(), 2);
    EXPECT_TRUE(Lives().empty());
    EXPECT_EQ(Shown(Page()->BookTitle), "b-torn.keelstone");
    EXPECT_EQ(Page()->BookTitle->color(), Page()->BookTitleGreyed);
    EXPECT_EQ(Shown(Page()->BookNote).rfind("This story could not be opened: ", 0), 0u)
        << Shown(Page()->BookNote);
    EXPECT_FALSE(Page()->NextBook->activeSelf());
    // The torn pack is the last book, so turning on from it must leave the index at 2 instead of
    // running past the end or round to the first.
    Page()->TurnBook(1);
    EXPECT_EQ(Page()->CurrentBook(), 2);
}

// Follows one life from its book to the working database, which must record the pack it came from
// and hold that pack's rows alone.
TEST_F(StoryBooksTest, ALifeOfAPackShowsItsAuthorAndStartsAGameOfThatPack) {
    Open();
    Page()->GoToProfileChoosingPage();
    Page()->TurnBook(1);
    ASSERT_TRUE(host::Input::Tap(Page()->Buttons[0]->gameObject()));
    host.runner.Frames(2);
    EXPECT_NE(Page()->BasicInfo->text().find("<b>Story:</b> Small Hours, by A. Writer"), std::string::npos)
        << Page()->BasicInfo->text();
    EXPECT_NE(Page()->BasicInfo->text().find("<b>Starting money:</b> $100"), std::string::npos)
        << Page()->BasicInfo->text();

    Page()->OnSelect();
    const std::string working = StartingModule::WorkingDatabasePath();
    const auto origin = DataBank::PackGame::StoredOrigin(working);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->path, stories + "/a-small.keelstone");
    EXPECT_EQ(start_testing::Rows(working, "SELECT Name FROM Profile"), (start_testing::Table{{"Ann Pike"}}));
    // Nothing of the shipped lives came along.
    EXPECT_EQ(start_testing::Rows(working, "SELECT count(*) FROM Text WHERE Speaker = 'Ann'"),
              (start_testing::Table{{"0"}}));
}

TEST_F(StoryBooksTest, WithThePackOfTheSavedGameGoneTheFrontPageSaysSoAndOffersOnlyANewGame) {
    Open();
    Page()->TurnBook(1);
    // Packs does not count the shipped book, so the pack at index 0 is the book at index 1.
    Page()->ShowProfileInfo(StartingModule::Instance->Packs()[0].lives[0].profile);
    Page()->OnSelect();
    host.runner.Frames(2);
    // The pack goes only after the game has been started from it, so the saved game names a file
    // that the next Open cannot find.
    fs::remove(stories + "/a-small.keelstone");

    Open();
    EXPECT_FALSE(Page()->ContinueButton->activeSelf());
    EXPECT_EQ(
        Shown(Page()->ContinueNote).rfind("This story is no longer here. “Small Hours” was read from ", 0),
        0u)
        << Shown(Page()->ContinueNote);
    // Only the way to continue is withdrawn; the saved game itself must stay on disk.
    EXPECT_TRUE(fs::exists(StartingModule::WorkingDatabasePath()));
}

}  // namespace
