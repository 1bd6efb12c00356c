/*
 * Checks how mail is stored, without drawing anything: how history rows become threads, how
 * pending e-mails are held one per situation, and how finishing one moves it into the history. The
 * first tests drive each manager alone. The MailStore fixture links both managers to a controller
 * over a working database, so that finishing an e-mail can be followed from the pending list
 * through the MailHistory table to the reloaded threads. Threads are compared as single lines of
 * text built by Describe, which makes order, sender and subject part of every such comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailDataManager.h"
#include "apps/mail/EmailExecutionManager.h"
#include "host/Object.h"

namespace {

using Rows = EmailDataManager::EmailDataList;
using Table = testing_support::FixtureDb::Table;

std::shared_ptr<EmailDataDesc> Row(int id, const std::string& sender, bool player, const std::string& subject,
                                   const std::string& content, int situation) {
    return std::make_shared<EmailDataDesc>(id, sender, player, subject, content, situation);
}

// Correspondent and subject are the same whatever the situation, so a thread begun by somebody
// else visibly changes its heading when one of these reaches its history.
std::shared_ptr<EmailExecutionObj> Mail(int situation, const std::string& content, bool player = false) {
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->Situation_Id = situation;
    mail->WithWho = "Ada Brook";
    mail->IsPlayerTalking = player;
    mail->Subject = "Harbour lease";
    mail->Content = content;
    return mail;
}

// A thread as one line: "sit sender|subject: content(p), content …", p marking the player's.
std::string Describe(const EmailGroupInfo& g) {
    std::string s = std::to_string(g.SituationId) + " " + g.Sender + "|" + g.Subject + ":";
    for (const auto& e : g.EmailList) s += " " + e.content + (e.sentByPlayer ? "(p)" : "");
    return s;
}

// Keeps the order of the key list, so a comparison also checks how threads are sorted. Each listed
// key must have a group, since the result is dereferenced unchecked.
std::vector<std::string> Describe(const EmailDataManager& m) {
    std::vector<std::string> lines;
    for (int key : m.GetKeyList()) lines.push_back(Describe(*m.GetEmailGroup(key)));
    return lines;
}

}  // namespace

TEST(EmailDataManager, BuildsThreadsNewestThreadFirstEachReadingOldestFirst) {
    EmailDataManager manager;
    // As the history answers: every row, newest first. Thread 7's newest row is the player's
    // reply, which still names the correspondent.
    manager.AcquiredLatestEmail(
        Rows{Row(5, "Ada", true, "Re: lease", "deal", 7), Row(4, "Cole", false, "Storm", "stay in", 3),
             Row(3, "Ada", false, "Lease", "offer", 7), Row(1, "Cole", false, "Storm?", "clouds", 3)});
    // Thread 7 leads because its newest row, 5, is later than thread 3's newest, 4. Each heading
    // takes the newest row's subject, hence "Re: lease" and not "Lease", while the contents run
    // from oldest to newest.
    EXPECT_EQ(Describe(manager),
              (std::vector<std::string>{"7 Ada|Re: lease: offer deal(p)", "3 Cole|Storm: clouds stay in"}));
    EXPECT_EQ(manager.GetEmailGroup(9), nullptr);
    const EmailGroupInfo* thread = manager.GetEmailGroup(3);
    // Positions count from the oldest e-mail: thread 3 holds rows 1 and 4, so index 1 is row 4.
    // Indexes outside 0 to 1 give null instead of throwing.
    EXPECT_EQ(thread->GetEmailInfo(1)->indexInDatabase, 4);
    EXPECT_EQ(thread->GetEmailInfo(2), nullptr);
    EXPECT_EQ(thread->GetEmailInfo(-1), nullptr);
}

TEST(EmailDataManager, AnEmptyOrMissingAnswerKeepsTheThreadsHeld) {
    EmailDataManager manager;
    manager.AcquiredLatestEmail(Rows{Row(1, "Ada", false, "Lease", "offer", 7)});
    manager.AcquiredLatestEmail(Rows{});
    manager.AcquiredLatestEmail(std::nullopt);
    EXPECT_EQ(Describe(manager), (std::vector<std::string>{"7 Ada|Lease: offer"}));
    // A real answer replaces everything, so a thread that is gone from history is gone here too.
    manager.AcquiredLatestEmail(Rows{Row(2, "Cole", false, "Storm", "clouds", 3)});
    EXPECT_EQ(Describe(manager), (std::vector<std::string>{"3 Cole|Storm: clouds"}));
}

TEST(EmailExecutionManager, RefusesASecondPendingEmailForOneSituation) {
    EmailExecutionManager manager;
    auto first = Mail(7, "first");
    manager.AddExeObj(first);
    EXPECT_THROW(manager.AddExeObj(Mail(7, "second")), std::invalid_argument);
    // The refused e-mail must not have replaced the first, so the very same object is expected
    // back.
    EXPECT_EQ(manager.GetEmailExe(7), first);
    std::shared_ptr<EmailExecutionObj> found;
    EXPECT_TRUE(manager.TryGetEmailExe(7, found));
    EXPECT_EQ(found, first);
    EXPECT_FALSE(manager.TryGetEmailExe(8, found));
    // A failed lookup also clears the output, so the earlier hit cannot be mistaken for a result.
    EXPECT_EQ(found, nullptr);
}

struct MailStore : testing::Test {
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    EmailAppController* app = nullptr;

    void SetUp() override {
        host::Object* scene = host::Object::Create("MailApp");
        app = scene->AddComponent<EmailAppController>();
        // Both managers are linked to the controller before the first frame runs, so the
        // components start with their links in place.
        app->EmailDataManager = scene->AddComponent<EmailDataManager>();
        app->EmailExeManager = scene->AddComponent<EmailExecutionManager>();
        host.runner.Frame();
    }
};

TEST_F(MailStore, FinishingWritesTheEmailToHistoryAndReloadsTheThreads) {
    // Gives situation 3 an earlier e-mail with ID 1; the finished one should be numbered 2 and
    // join the same thread.
    db.Insert("MailHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Subject", "Content"},
              {{1, 3, "False", "Cole", "Storm", "clouds"}});
    app->EmailExeManager->AddExeObj(Mail(7, "offer"));
    app->EmailExeManager->AddExeObj(Mail(3, "stay in"));
    app->EmailExeManager->AddExeObj(Mail(5, "tide"));
    app->EmailExeManager->OnFinish(3);
    // Accepted although situation 3 was used before, because finishing freed it. Without the
    // OnFinish above, this would be refused as a second pending e-mail.
    app->EmailExeManager->AddExeObj(Mail(3, "reply", true));

    // Only the finished e-mail is written. Those for 7 and 5 and the new reply are still pending,
    // so a single row follows the seeded one.
    EXPECT_EQ(db.Rows("SELECT ID, SitID, IsPlayer, Speaker, Subject, Content FROM MailHistory WHERE ID > 1"),
              (Table{{"2", "3", "False", "Ada Brook", "Harbour lease", "stay in"}}));
    // The heading changes from Cole and "Storm" to the newest row's sender and subject, while the
    // older content stays first.
    EXPECT_EQ(Describe(*app->EmailDataManager),
              (std::vector<std::string>{"3 Ada Brook|Harbour lease: clouds stay in"}));
    // The thread's next e-mail queues behind the others rather than taking the freed place.
    EXPECT_EQ(app->EmailExeManager->GetKeyList(), (std::vector<int>{7, 5, 3}));
}

TEST_F(MailStore, FinishingASituationWithNothingPendingChangesNothing) {
    testing_support::LogCapture log;
    app->EmailExeManager->OnFinish(4);
    // Query values come back as text, so the count is compared with "0". The mistaken call is
    // reported in the log and does not throw.
    EXPECT_EQ(db.Value("SELECT count(*) FROM MailHistory"), "0");
    EXPECT_TRUE(log.Contains("nothing pending to finish in situation 4"));
}
