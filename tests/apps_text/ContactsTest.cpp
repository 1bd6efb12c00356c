/*
 * Checks the text app's contact list as the player reads it: row order, stars and bold type,
 * previews, the empty hint and the page shown on opening. Rows come from two sources, stored
 * history and nodes still waiting, and most tests mix them to see which one wins. Where history is
 * used it is written before Boot; nodes are delivered after it. Expected rows read "name |
 * preview", with a leading star while a node waits.
 */
#include <gtest/gtest.h>

#include "TextAppFixture.h"
#include "apps/text/ContactControl.h"
#include "apps/text/ContactsController.h"
#include "apps/text/InitialControl.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace {

using Lines = std::vector<std::string>;

struct ContactsTest : TextAppFixture {
    // Matches the name the row currently holds and gives null when there is none, so ask only for
    // contacts the test has put in the list.
    ContactControl* Row(const std::string& name) const {
        for (ContactControl* c : Pages()->ContactsController->m_contactsList)
            if (c->CurrentName() == name) return c;
        return nullptr;
    }
};

TEST_F(ContactsTest, PendingContactsAreBoldStarredAndOnTopTheLastQueuedFirst) {
    History(1, 1, false, "Ada Brook", "See you");
    History(2, 1, true, "Ada Brook", "Bye!");
    History(3, 2, false, "Ben#work", "Report is in");
    History(4, 3, false, "Cleo", "Thanks");
    Boot();
    Deliver(Texts("Ben#work", {"One more thing", "about the report"}));
    Deliver(Texts("Cleo", {"Dinner Friday?"}));
    OpenApp();
    // Ben was queued first and Cleo second, so Cleo leads. Ben's row drops "#work" and previews
    // the first of his two unseen lines; Ada, with nothing waiting, shows her newest history line.
    EXPECT_EQ(Rows(), (Lines{"* Cleo | Dinner Friday?", "* Ben | One more thing", "Ada Brook | Bye!"}));
    EXPECT_EQ(Row("Cleo")->m_name->fontStyle(), host::FontStyles::Bold);
    EXPECT_EQ(Row("Cleo")->m_messagePreview->fontStyle(), host::FontStyles::Bold);
    EXPECT_EQ(Row("Ada Brook")->m_name->fontStyle(), host::FontStyles::Normal);
    EXPECT_EQ(Row("Ada Brook")->InitialControl->GetComponent<host::Label>()->text(), "AB");

    // A finished conversation comes back in plain type; the pending ones are moved above it again.
    auto bye = Texts("Cleo", {"Great"}, false, "great");
    // The null follow-up ends the path once "Great" is shown, which gives the wait below its entry
    // in ran.
    Then(bye, nullptr);
    Deliver(bye);
    OpenContact("Cleo");
    RunUntil([&] { return !ran.empty(); });
    Back();
    EXPECT_EQ(Rows(), (Lines{"* Ben | One more thing", "Cleo | Great", "Ada Brook | Bye!"}));
}

TEST_F(ContactsTest, AContactWithoutHistoryGetsARowOfItsOwnWhileItWaits) {
    History(1, 1, false, "Ada", "Hello");
    Boot();
    Deliver(Texts("Dan", {"Hi, I'm new here"}));
    OpenApp();
    EXPECT_EQ(Rows(), (Lines{"* Dan | Hi, I'm new here", "Ada | Hello"}));
    // Dan's row comes from his waiting node alone: the data manager still counts only Ada, while
    // the list holds two.
    EXPECT_EQ(App()->TextDataManager->GetContactCount(), 1);
    EXPECT_EQ(Pages()->ContactsController->m_contactsList.size(), 2u);

    // Rebuilt at every arrival, it stays one row; the queue's order decides who is on top
    // (Dan's replacement keeps his place in it, ahead of Ada).
    Deliver(Texts("Ada", {"Still there?"}));
    Deliver(Texts("Dan", {"Hi, I'm new here"}));
    EXPECT_EQ(Rows(), (Lines{"* Ada | Still there?", "* Dan | Hi, I'm new here"}));
    EXPECT_EQ(Pages()->ContactsController->m_contactsList.size(), 2u);
}

TEST_F(ContactsTest, AnEmptyListSaysSoUntilTheFirstTextArrives) {
    Boot();
    OpenApp();
    host.runner.Frame();
    EXPECT_TRUE(ScreenObject("ContactsPage/EmptyHint")->activeSelf());
    Deliver(Texts("Ada", {"Hi"}));
    host.runner.Frame();
    EXPECT_FALSE(ScreenObject("ContactsPage/EmptyHint")->activeSelf());
}

TEST_F(ContactsTest, AShownNodePreviewsItsCurrentMessageAndAfterTheEndItsLast) {
    Boot();
    auto ask = Texts("Ada", {"Question one", "Question two"});
    // Two replies make the node stop for a choice, so it stays pending and starred after both
    // questions are shown.
    Then(ask, Texts("Ada", {"A"}, true));
    Then(ask, Texts("Ada", {"B"}, true));
    Deliver(ask);
    OpenApp();
    OpenContact("Ada");
    RunUntil([&] { return Player()->needDecisionMaking; });
    Back();
    EXPECT_EQ(Rows(), Lines{"* Ada | Question two"});  // all shown: the last one
}

TEST_F(ContactsTest, AnOpeningStartsOnTheContactsPageWhereverItWasLeft) {
    History(1, 1, false, "Ada", "Hello");
    Boot();
    OpenApp();
    OpenContact("Ada");
    CloseApp();
    EXPECT_EQ(Pages()->m_currentPage, TextViewController::Page::Message);  // until the next opening
    // Closing stops the conversation but leaves the page value alone; the reset belongs to the
    // next opening.
    EXPECT_FALSE(Player()->IsShow);
    OpenApp();
    EXPECT_EQ(Pages()->m_currentPage, TextViewController::Page::Contact);
    // The conversation page must also be parked at its right-hand position, not just the page
    // value changed.
    EXPECT_EQ(Pages()->TextProgTrans->localPosition(), Pages()->m_textProgRightPos());
}

}  // namespace
