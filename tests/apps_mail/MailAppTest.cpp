/*
 * Drives the mail app through taps and simulated time, and checks the inbox, the open thread, the
 * history table, banners and sounds together. An e-mail is pending from delivery until it is
 * finished, and only then written to MailHistory. In an open thread, one follow-up advances by
 * itself after two seconds, two wait for the player's reply, and any other number stays pending.
 * Times such as 1.9 and 2.1 are chosen to fall just before and just after that wait.
 */
#include <cmath>
#include <stdexcept>

#include "MailAppFixture.h"
#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailExecutionManager.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/EmailViewController.h"
#include "host/Object.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "notifications/NotificationView.h"
#include "shell/ViewController.h"

using Page = EmailViewController::Page;

namespace {

// Compares x and y within half a unit and ignores z, so a slide counts as arrived without an exact
// match.
bool Near(host::Vec3 a, host::Vec3 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

int Count(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST_F(MailAppFixture, AnEmailArrivingWhileTheInboxShowsIsListedUnreadAheadOfEveryReadThread) {
    History(1, 3, false, "Cole Marsh", "Storm", "Clouds over the bay.");
    History(2, 7, false, "Ada Brook", "Harbour lease", "The lease is yours to sign.");
    History(3, 7, true, "Ada Brook", "Harbour lease", "I will sign tomorrow.");
    Boot();
    OpenApp();
    EXPECT_EQ(Slots(), (Lines{"Ada Brook | Harbour lease | I will sign tomorrow.",
                              "Cole Marsh | Storm | Clouds over the bay."}));

    // Situation 3 already has a thread, so its row is replaced rather than added: there are still
    // two rows, the pending e-mail supplies sender and subject, and its line break becomes a space
    // in the preview.
    Deliver(Mail(3, "m1", "Storm warning:\nstay in."));
    EXPECT_EQ(Slots(), (Lines{"* Ada Brook | Harbour lease | Storm warning: stay in.",
                              "Ada Brook | Harbour lease | I will sign tomorrow."}));
    EXPECT_EQ(BannerIds(), (Lines{"3"}));
    EXPECT_EQ(sounds, (Lines{"Email_Notifi_A"}));
    // Listed is not read: nothing is finished until the thread is open.
    RunFor(3);
    EXPECT_EQ(Written().size(), 3u);
}

TEST_F(MailAppFixture, OnANewGameTheFirstEmailIsListedOnlyAsPendingAndASecondForItsThreadIsRefused) {
    Boot();
    OpenApp();
    EXPECT_TRUE(List()->EmptyNotice->activeSelf());
    Deliver(Mail(5, "m1", "Welcome aboard."));
    EXPECT_FALSE(List()->EmptyNotice->activeSelf());
    // A situation holds one pending e-mail at a time. The second delivery throws and must leave
    // m1, the row and the sound list as they were.
    EXPECT_THROW(Deliver(Mail(5, "m2", "Again.")), std::invalid_argument);
    EXPECT_EQ(App()->EmailExeManager->GetEmailExe(5)->AppExe_Id, "m1");
    EXPECT_EQ(Slots(), (Lines{"* Ada Brook | Harbour lease | Welcome aboard."}));
    EXPECT_EQ(sounds, (Lines{"Email_Notifi_A"}));  // the refused one raised nothing
}

TEST_F(MailAppFixture, AChainOfSingleFollowUpsAdvancesEveryTwoSecondsAndItsEndHidesTheBanner) {
    Boot();
    auto a = Mail(5, "a", "First.");
    // Then returns its target, so the nested calls read as a to b to c, and the null below ends
    // the thread after c.
    auto c = Then(Then(a, Mail(5, "b", "Second.")), Mail(5, "c", "Third."));
    Then(c, nullptr);
    Deliver(a);
    OpenApp();
    OpenThread(0);
    EXPECT_EQ(Blocks(), (Lines{"Ada Brook > To: Me: First."}));

    // At 1.9 seconds nothing is finished; at 2.1 the first e-mail is in the history and the second
    // is on screen.
    RunFor(1.9);
    EXPECT_TRUE(Written().empty());
    RunFor(0.2);
    EXPECT_EQ(Written(), (Lines{"5 False Ada Brook: First."}));
    EXPECT_EQ(Blocks(), (Lines{"Ada Brook > To: Me: First.", "Ada Brook > To: Me: Second."}));
    EXPECT_EQ(BannerIds(), (Lines{"5"}));
    // The clock now stands at about 6.1 seconds, enough for b to finish near 4 and c near 6.
    RunFor(4);
    EXPECT_EQ(ran, (Lines{"a->b", "b->c", "c->end"}));
    EXPECT_EQ(Written().size(), 3u);
    // With no successor after c, the situation leaves the pending list altogether.
    EXPECT_EQ(App()->EmailExeManager->GetKeyList(), std::vector<int>{});
    EXPECT_FALSE(ScreenObject("ContentPage/ReplyOptionPanel")->activeSelf());
    EXPECT_EQ(Blocks().size(), 3u);
    EXPECT_EQ(BannerIds(), Lines{});
}

TEST_F(MailAppFixture, AnotherThreadsEmailScrollsTheOpenThreadDownOneScreenWithoutAWait) {
    // Eight long messages make the column tall enough to scroll by a full screen.
    const std::string paragraph(900, 'x');
    for (int i = 1; i <= 8; ++i) History(i, 3, false, "Cole Marsh", "Storm", paragraph);
    Boot();
    OpenApp();
    OpenThread(0);
    RunFor(1);
    host::ScrollRect* scroll = Thread()->MainScroll;
    const float viewport = scroll->viewport->rect().height, column = scroll->content->rect().height;
    // Below twice the viewport, one screen down would run past the end and the position expected
    // later would be negative.
    ASSERT_GT(column, 2 * viewport);
    // Position 1 is the top, which leaves the whole column below to scroll through.
    scroll->SetVerticalNormalizedPosition(1);
    const Lines before = Blocks();

    Deliver(Mail(7, "m1", "Lease news."));
    RunFor(1);
    EXPECT_EQ(Blocks(), before);
    // The position is a share of the scrollable length, column minus viewport. With a column of
    // three viewports, one screen down would be 1 - 1/2 = 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - viewport / (column - viewport), 0.01);
    EXPECT_FALSE(Thread()->IsWaitingForNextEmail());
    RunFor(3);
    // The new e-mail belongs to a thread that is not open, so it is still pending after more than
    // two seconds.
    EXPECT_NE(App()->EmailExeManager->GetEmailExe(7), nullptr);
}

TEST_F(MailAppFixture, LeavingTheThreadWithinTwoSecondsFinishesAtOnceAndTheSuccessorAdvancesBehindTheList) {
    Boot();
    auto a = Mail(5, "a", "First.");
    Then(Then(Then(a, Mail(5, "b", "Second.")), Mail(5, "c", "Third.")), nullptr);
    Deliver(a);
    OpenApp();
    OpenThread(0);
    // One second is inside the two-second wait, so the finish checked below comes from leaving and
    // not from the timer.
    RunFor(1);
    Tap("ContentPage/Header/Back");

    EXPECT_EQ(Pages()->CurrentPage(), Page::List);
    EXPECT_EQ(Written(), (Lines{"5 False Ada Brook: First."}));
    // The list was drawn before the finish; the successor waits on the page sliding away.
    EXPECT_EQ(Slots(), (Lines{"* Ada Brook | Harbour lease | First."}));
    EXPECT_TRUE(Thread()->IsWaitingForNextEmail());
    // The wait for b runs out although the list is showing; b is finished, c becomes pending and
    // the row is redrawn with its text.
    RunFor(2.1);
    EXPECT_EQ(ran, (Lines{"a->b", "b->c"}));
    EXPECT_EQ(Slots(), (Lines{"* Ada Brook | Harbour lease | Third."}));
    RunFor(5);
    EXPECT_EQ(Written().size(), 2u);  // the third waits for the player
}

TEST_F(MailAppFixture, ClosingTheAppWithinTwoSecondsFinishesTheEmailAndLeavesItsSuccessorUnread) {
    Boot();
    auto a = Mail(5, "a", "First.");
    Then(Then(a, Mail(5, "b", "Second.")), nullptr);
    Deliver(a);
    OpenApp();
    OpenThread(0);
    RunFor(1);
    // Unlike going back to the list, closing the app also stops the successor: b is still pending
    // after five more seconds.
    CloseApp();
    EXPECT_EQ(Written(), (Lines{"5 False Ada Brook: First."}));
    RunFor(5);
    EXPECT_EQ(ran, (Lines{"a->b"}));
    EXPECT_EQ(App()->EmailExeManager->GetEmailExe(5)->AppExe_Id, "b");

    OpenApp();
    EXPECT_EQ(Pages()->CurrentPage(), Page::List);
    // The thread page must be parked off to the right again, or it would cover the list on the
    // next visit.
    EXPECT_EQ(Thread()->transform()->localPosition(), Pages()->ContentRightPos());
    EXPECT_EQ(Slots(), (Lines{"* Ada Brook | Harbour lease | Second."}));
}

TEST_F(MailAppFixture, ChoosingReplyTwoPreviewsItAndSendingTakesTheSecondPath) {
    Boot();
    auto question = Mail(8, "q", "Will you take the lease?");
    // The descriptions label the two buttons and pair by position with the follow-ups added below,
    // so Decline leads to "no".
    question->OptionDescription = {"Accept", "Decline"};
    Then(question, Mail(8, "yes", "Yes, gladly.", true));
    // The reply "no" has a single follow-up of its own, which is what lets the thread go on to
    // "pity" without the player.
    Then(Then(question, Mail(8, "no", "No, thank you.", true)), Mail(8, "pity", "A pity."));
    Deliver(question);
    OpenApp();
    OpenThread(0);
    EXPECT_TRUE(ScreenObject("ContentPage/ReplyOptionPanel")->activeSelf());
    EXPECT_EQ(Thread()->Option1->text(), "Accept");
    EXPECT_EQ(Thread()->Option2->text(), "Decline");
    RunFor(3);
    EXPECT_TRUE(Written().empty());  // two choices: the thread waits for the player

    // Choosing an option only raises the reply window with the text filled in; no path is taken
    // until Send.
    Tap("ContentPage/ReplyOptionPanel/Option2Button");
    RunFor(1);
    EXPECT_EQ(Thread()->ReplyWindow->localPosition(), Thread()->ReplyPopUpCenterPos());
    EXPECT_TRUE(Thread()->BackPanel->gameObject()->activeSelf());
    EXPECT_EQ(Thread()->ReplyToWhom->text(), "To: Ada Brook");
    EXPECT_EQ(Thread()->ReplyContent->text(), "No, thank you.");

    // Drops the sounds from delivery and opening, so the count below belongs to sending alone.
    sounds.clear();
    Tap("ContentPage/ReplyWindow/Send");
    EXPECT_EQ(ran, (Lines{"q->no"}));
    EXPECT_EQ(Count(sounds, "Email_Sent"), 1);
    EXPECT_EQ(Blocks(),
              (Lines{"Ada Brook > To: Me: Will you take the lease?", "Me > To: Ada Brook: No, thank you."}));
    // The sent reply is itself an e-mail with one follow-up, so two seconds later it is written
    // and "pity" appears. That one has no follow-up and therefore stays out of the history.
    RunFor(2.1);
    EXPECT_EQ(Thread()->ReplyWindow->localPosition(), Thread()->ReplyPopUpDownPos());
    EXPECT_FALSE(Thread()->BackPanel->gameObject()->activeSelf());
    EXPECT_EQ(ran, (Lines{"q->no", "no->pity"}));
    // The player's e-mail, now history, is addressed to the thread's correspondent.
    EXPECT_EQ(Written(),
              (Lines{"8 False Ada Brook: Will you take the lease?", "8 True Ada Brook: No, thank you."}));
    EXPECT_EQ(Blocks(), (Lines{"Ada Brook > To: Me: Will you take the lease?",
                               "Me > To: Ada Brook: No, thank you.", "Ada Brook > To: Me: A pity."}));
}

TEST_F(MailAppFixture, AnEmailWithNoneOrThreeFollowUpsStaysPendingWithoutChoices) {
    Boot();
    // Zero and three lie on either side of the handled counts, one and two. Situations 10 and 13
    // keep the two e-mails in separate threads.
    for (int followUps : {0, 3}) {
        SCOPED_TRACE(followUps);
        const int situation = 10 + followUps;
        auto odd = Mail(situation, "odd", "Odd one.");
        // Three endings are used, so if a path were taken by mistake, it would show up in `ran`.
        for (int i = 0; i < followUps; ++i) Then(odd, nullptr);
        Deliver(odd);
    }
    OpenApp();
    for (int slot : {0, 1}) {
        OpenThread(slot);
        EXPECT_FALSE(ScreenObject("ContentPage/ReplyOptionPanel")->activeSelf());
        // Longer than the two-second wait, so an automatic advance would have happened by now.
        RunFor(3);
        Tap("ContentPage/Header/Back");
        RunFor(1);
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(App()->EmailExeManager->GetKeyList().size(), 2u);
}

TEST_F(MailAppFixture, AReplyWindowLeftUpByAnEarlierVisitIsLoweredWithoutSending) {
    Boot();
    auto question = Mail(8, "q", "Will you take the lease?");
    question->OptionDescription = {"Accept", "Decline"};
    Then(question, Mail(8, "yes", "Yes, gladly.", true));
    Then(question, Mail(8, "no", "No, thank you.", true));
    Deliver(question);
    OpenApp();
    OpenThread(0);
    RunFor(1);
    Tap("ContentPage/ReplyOptionPanel/Option1Button");
    RunFor(1);
    ASSERT_EQ(Thread()->ReplyWindow->localPosition(), Thread()->ReplyPopUpCenterPos());
    // Closes the app with the reply window still raised and Send not pressed.
    CloseApp();

    OpenApp();
    // Checked before any thread is opened, so the lowering has to come from reopening the app.
    EXPECT_FALSE(Thread()->IsReplyWndOn());
    EXPECT_FALSE(Thread()->BackPanel->gameObject()->activeSelf());
    EXPECT_EQ(Thread()->ReplyWindow->localPosition(), Thread()->ReplyPopUpDownPos());
    OpenThread(0);
    RunFor(1);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(Written().empty());
    // The question is still pending, so both choices are offered again.
    EXPECT_TRUE(ScreenObject("ContentPage/ReplyOptionPanel")->activeSelf());
}

TEST_F(MailAppFixture, AThreadOpenedWhileTheWindowStillSlidesUpStillAdvances) {
    Boot();
    auto a = Mail(5, "a", "First.");
    Then(a, nullptr);
    Deliver(a);
    // Opens through the view controller and runs only two frames, because the test needs the
    // window in mid-slide; the assertion below confirms that it has not arrived.
    vc->OpenApp(Utility::Mail);
    host.runner.Frames(2);
    ASSERT_FALSE(App()->IsShow());
    // The window switches itself off and on at every step of its slide, which ends the wait.
    Pages()->OpenEmail(5);
    // Leaves time for the rest of the slide and a full two-second wait after it.
    RunFor(4);
    EXPECT_EQ(ran, (Lines{"a->end"}));
    EXPECT_EQ(Written(), (Lines{"5 False Ada Brook: First."}));
}

TEST_F(MailAppFixture, ABannerTapOpensItsThreadFromHomeAndFromAnotherThread) {
    Boot();
    Deliver(Mail(5, "a", "About the lease."));
    Deliver(Mail(6, "b", "About the storm."));
    RunFor(1);
    // Thread 6 is opened first so that the second tap has to switch from one open thread to
    // another.
    for (int situation : {6, 5}) {  // from the home screen, then from thread 6
        SCOPED_TRACE(situation);
        NotificationView* banner = nullptr;
        // Finds the banner by its id, which is the situation number as text, and so does not
        // depend on the order of the stack.
        for (NotificationView* view : Banners())
            if (view->Id().id == std::to_string(situation)) banner = view;
        ASSERT_NE(banner, nullptr);
        banner->GetComponent<host::Button>()->Press();  // the stack sits beside the screen here
        // Waits for the app, the page and the end of the slide together, since the page can be
        // current while it is still moving.
        ASSERT_TRUE(RunUntil(
            [&] {
                return App()->IsShow() && Pages()->CurrentPage() == Page::Content &&
                       Near(Thread()->transform()->localPosition(), Pages()->ContentCenterPos);
            },
            5));
        // The second pass starts with a thread already on screen, so only the situation id shows
        // that the tap changed it.
        EXPECT_EQ(Thread()->CurrentSituationId(), situation);
        RunFor(1);
    }
}
