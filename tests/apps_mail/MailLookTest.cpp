/*
 * Draws the mail app on the full phone and checks it by pixels and by layout rectangles. SetUp
 * writes three history rows before the phone is built, and a test then delivers a further e-mail
 * through AppExecutionModule or adds story dates. After that the path is the player's: open the
 * app, tap an inbox row, tap a reply option, with two seconds run after each step so that the
 * screen has settled before it is read. Pixel positions are in a space 1080 wide and 2160 high
 * with y counted from the top, while the world rectangles used for the thread have y growing
 * upward.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhoneLook.h"
#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentControl.h"
#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/EmailSlotControl.h"
#include "apps/mail/EmailViewController.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/MailAppLayout.h"
#include "layouts/Palette.h"
#include "shell/ViewController.h"
#include "story/AppCallback.h"
#include "story/AppExecutionModule.h"

namespace {

using testing_support::Screen;

// The mail app on the real phone, drawn as a player sees it.
struct MailLook : testing_support::HomePhoneLook {
    // The base SetUp comes first because it provides the database the rows go into, and BuildPhone
    // comes last so that the history is already there when the mail scene is built.
    void SetUp() override {
        HomePhoneLook::SetUp();
        // IsPlayer is stored as the text "True" or "False", not as a number. SitID is what groups
        // rows into a thread: the three rows below make two inbox rows, one for situation 2 and
        // one for situation 4.
        auto row = [&](int id, int sit, bool player, const char* who, const char* subject, const char* text) {
            db.Insert("MailHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Subject", "Content"},
                      {{id, sit, player ? "True" : "False", who, subject, text}});
        };
        row(1, 2, false, "Cole Marsh", "Storm on Friday",
            "The harbour office says the storm reaches us Friday night. Bring the boats in early.");
        row(2, 4, false, "Ada Brook", "Your lease at Pier 4",
            "Hello,\nthe lease for the workshop at Pier 4 runs out at the end of the month. The owners would "
            "like to know whether you mean to renew it, and at what rent.");
        // A player's own e-mail still names the other person as its Speaker; the IsPlayer flag
        // alone tells the two sides apart.
        row(3, 4, true, "Ada Brook", "Your lease at Pier 4",
            "Thank you for the reminder. I would like to renew, but the new rent worries me.");
        BuildPhone({RegisterMailAppScene});
    }
};

TEST_F(MailLook, InboxAndOpenThreadWithTheReplySheetUp) {
    ASSERT_NE(EmailAppController::Instance, nullptr);
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->AppExe_Id = "m1";
    // The same situation as history rows 2 and 3, so this e-mail joins their thread instead of
    // adding a third inbox row, even though its subject differs by the "Re: ".
    mail->Situation_Id = 4;
    mail->WithWho = "Ada Brook";
    mail->Subject = "Re: Your lease at Pier 4";
    mail->Content =
        "I understand. The owners can hold the old rent for six months if you sign this week. "
        "Shall I send the papers?";
    // Three parallel lists: entry i of OptionDescription is the button's text, entry i of
    // NextEmail the reply it stands for, and entry i of NextEmailCallback what follows it. They
    // must have the same length.
    mail->OptionDescription = {"Sign this week", "Ask for more time"};
    mail->NextEmail = {
        "Yes, please send the papers. I will sign on Thursday.",
        "Could the owners give me until the end of the month? I need to talk to the bank first."};
    mail->NextEmailCallback = {std::make_shared<AppCallback>(), std::make_shared<AppCallback>()};
    AppExecutionModule::Instance->Execute(mail);

    // The banners would cover the top rows; they are not what is looked at here.
    for (host::Object* root : host::World::Get().Roots())
        if (host::Object* stack = root->Find("Banners")) stack->SetActive(false);
    ViewController::Instance->OpenApp(Utility::Mail);
    host.runner.RunFor(2);
    screen.Shot("mail_inbox.png");
    // The window's content starts 296 below the top; rows are 216 high, the dot 58 into a row.
    EXPECT_TRUE(Screen::Near(screen.At(1010, 296 + 58), Palette::Accent));
    // The dots are sampled at y 354 and y 570. Ada Brook's thread has the new e-mail and comes
    // first; Cole Marsh's has nothing new, so the same spot in his row shows plain background.
    EXPECT_TRUE(Screen::Near(screen.At(1010, 296 + 216 + 58), Palette::Surface));

    EmailListView* list = EmailAppController::Instance->EmailViewController->EmailListView;
    ASSERT_EQ(list->emailSlots.size(), 2u);
    ASSERT_TRUE(host::Input::Tap(list->emailSlots[0]->gameObject()));
    host.runner.RunFor(2);
    screen.Shot("mail_thread.png");

    EmailContentView* thread = EmailAppController::Instance->EmailViewController->EmailContentView;
    ASSERT_TRUE(host::Input::Tap(thread->gameObject()->Find("ReplyOptionPanel/Option2Button")));
    host.runner.RunFor(2);
    screen.Shot("mail_reply.png");
    EXPECT_TRUE(thread->IsReplyWndOn());
    // The thread is dimmed behind the sheet, and the sheet itself is plain surface.
    const host::Color behind = screen.At(540, 296 + 300);
    // The three channels of pure white add up to 3, so a sum under 2.4 means an average below 0.8
    // per channel.
    EXPECT_LT(behind.r + behind.g + behind.b, 2.4f);
    EXPECT_TRUE(Screen::Near(screen.At(540, 2160 - 100), Palette::Surface));
}

// A long newest e-mail under a history: the thread opens at its header, not at its last line.
TEST_F(MailLook, AThreadOpensAtTheNewestEmailsHeader) {
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->AppExe_Id = "m1";
    mail->Situation_Id = 4;
    mail->WithWho = "Ada Brook";
    mail->Subject = "Re: Your lease at Pier 4";
    std::string text = "Dear tenant,";
    // Fourteen numbered lines after the greeting make the e-mail taller than the viewport, which
    // the test depends on and asserts further down.
    for (int i = 0; i < 14; ++i)
        text += "\nThe owners ask me to set out point " + std::to_string(i + 1) + " of the new lease.";
    mail->Content = text;
    mail->OptionDescription = {"Sign", "Wait"};
    mail->NextEmail = {"Yes.", "Not yet."};
    mail->NextEmailCallback = {std::make_shared<AppCallback>(), std::make_shared<AppCallback>()};
    AppExecutionModule::Instance->Execute(mail);
    for (host::Object* root : host::World::Get().Roots())
        if (host::Object* stack = root->Find("Banners")) stack->SetActive(false);
    ViewController::Instance->OpenApp(Utility::Mail);
    host.runner.RunFor(2);
    EmailListView* list = EmailAppController::Instance->EmailViewController->EmailListView;
    ASSERT_TRUE(host::Input::Tap(list->emailSlots[0]->gameObject()));
    host.runner.RunFor(2);
    screen.Shot("mail_thread_long.png");

    EmailContentView* thread = EmailAppController::Instance->EmailViewController->EmailContentView;
    // History rows 2 and 3 plus the delivered e-mail. The list runs oldest first, so back() is the
    // new one.
    ASSERT_EQ(thread->EmailList.size(), 3u);
    const host::Rect view = thread->MainScroll->viewport->worldRect();
    const host::Rect newest = thread->EmailList.back()->transform()->worldRect();
    ASSERT_GT(newest.height, view.height);  // too long to show whole: where it opens matters
    // Its sender line is in view, just under the top edge.
    EXPECT_LE(newest.yMax(), view.yMax());
    // With y growing upward, yMax is a top edge. Together the two checks put the e-mail's top
    // between 0 and 100 units below the viewport's top; a thread scrolled to its last line would
    // have it above the viewport.
    EXPECT_GT(newest.yMax(), view.yMax() - 100);
}

// The reply sheet stands square on the bottom edge; a list's last row has no line under it.
TEST_F(MailLook, TheReplySheetsFootIsSquareAndTheLastRowHasNoDivider) {
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->AppExe_Id = "m1";
    mail->Situation_Id = 4;
    mail->WithWho = "Ada Brook";
    mail->Subject = "Re: Your lease at Pier 4";
    mail->Content = "Shall I send the papers?";
    mail->OptionDescription = {"Sign", "Wait"};
    mail->NextEmail = {"Yes.", "Not yet."};
    mail->NextEmailCallback = {std::make_shared<AppCallback>(), std::make_shared<AppCallback>()};
    AppExecutionModule::Instance->Execute(mail);
    for (host::Object* root : host::World::Get().Roots())
        if (host::Object* stack = root->Find("Banners")) stack->SetActive(false);
    ViewController::Instance->OpenApp(Utility::Mail);
    host.runner.RunFor(2);
    EmailListView* list = EmailAppController::Instance->EmailViewController->EmailListView;
    ASSERT_EQ(list->emailSlots.size(), 2u);
    // Rows 216 high from 296 down; the divider is the row's last line, from x 192.
    screen.Shot("mail_inbox_rows.png");
    EXPECT_TRUE(Screen::Near(screen.At(600, 296 + 216 - 2), Palette::Divider, 0.03f));
    // The two samples are at y 510 and y 726, two units above the foot of each row. At x 600 they
    // are well to the right of where a divider starts, so the second one would catch a line if the
    // last row had it.
    EXPECT_TRUE(Screen::Near(screen.At(600, 296 + 2 * 216 - 2), Palette::Surface, 0.03f));

    ASSERT_TRUE(host::Input::Tap(list->emailSlots[0]->gameObject()));
    host.runner.RunFor(2);
    EmailContentView* thread = EmailAppController::Instance->EmailViewController->EmailContentView;
    ASSERT_TRUE(host::Input::Tap(thread->gameObject()->Find("ReplyOptionPanel/Option1Button")));
    host.runner.RunFor(2);
    ASSERT_TRUE(thread->IsReplyWndOn());
    screen.Shot("mail_reply_foot.png");
    // Two units in from the left, right and bottom edges of the screen, where a rounded corner
    // would let the dimmed thread show through.
    for (float x : {2.f, 1078.f}) EXPECT_TRUE(Screen::Near(screen.At(x, 2158), Palette::Surface)) << x;
}

// Each thread's row carries the story date of its newest e-mail; a row without one (a save from
// before dates, a story without them) leaves the sender its whole width.
TEST_F(MailLook, InboxRowsCarryTheirStoryDates) {
    // RowID refers to MailHistory's ID. The phone is already built at this point, so the dates
    // have to be looked up later than that, when the inbox is filled.
    db.Exec(
        "CREATE TABLE StoryTimes (HistoryTable TEXT, RowID INTEGER, At TEXT, PRIMARY KEY (HistoryTable, "
        "RowID))");
    // Both dated rows belong to Ada Brook's thread, so her inbox row has to choose the newer, Nov
    // 2 over Oct 14. Row 1 gets no date, which leaves Cole Marsh's label switched off.
    db.Exec(
        "INSERT INTO StoryTimes VALUES ('MailHistory', 2, '2026-10-14T09:30'), "
        "('MailHistory', 3, '2026-11-02T18:05')");
    for (host::Object* root : host::World::Get().Roots())
        if (host::Object* stack = root->Find("Banners")) stack->SetActive(false);
    ViewController::Instance->OpenApp(Utility::Mail);
    host.runner.RunFor(2);
    screen.Shot("mail_inbox_dates.png");
    EmailListView* list = EmailAppController::Instance->EmailViewController->EmailListView;
    ASSERT_EQ(list->emailSlots.size(), 2u);
    std::vector<std::string> rows;
    // A switched-off date label is written as "-" whatever text it holds, so the comparison covers
    // what is visible.
    for (EmailSlotControl* slot : list->emailSlots)
        rows.push_back(slot->m_sender->text() + " | " +
                       (slot->m_date->gameObject()->activeSelf() ? slot->m_date->text() : "-"));
    EXPECT_EQ(rows, (std::vector<std::string>{"Ada Brook | Nov 2", "Cole Marsh | -"}));
    EXPECT_LT(list->emailSlots[0]->m_sender->transform()->rect().width,
              list->emailSlots[1]->m_sender->transform()->rect().width);
}

}  // namespace
