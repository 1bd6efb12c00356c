/*
 * Supplies the steps and readings the mail tests are written in. History fills the database before
 * Boot, Mail and Then build chains of e-mail nodes, and Deliver hands a node to the execution
 * module as the story does. Slots, Blocks and Written turn the inbox, the open thread and the
 * MailHistory table into lines of text, so that a test can compare whole states at once.
 */
#include "MailAppFixture.h"

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentControl.h"
#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/EmailSlotControl.h"
#include "apps/mail/EmailViewController.h"
#include "host/Object.h"
#include "layouts/MailAppLayout.h"
#include "story/AppCallback.h"
#include "story/AppExecutionModule.h"

void MailAppFixture::Boot() { PhoneFixture::Boot(RegisterMailAppScene); }

// The four accessors start from the live instance at each call, so they are usable only after Boot
// has built the scene.
EmailAppController* MailAppFixture::App() const { return EmailAppController::Instance; }
EmailViewController* MailAppFixture::Pages() const { return App()->EmailViewController; }
EmailListView* MailAppFixture::List() const { return Pages()->EmailListView; }
EmailContentView* MailAppFixture::Thread() const { return Pages()->EmailContentView; }

void MailAppFixture::History(int id, int situation, bool player, const std::string& speaker,
                             const std::string& subject, const std::string& content) {
    db.Insert("MailHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Subject", "Content"},
              {{id, situation, player ? "True" : "False", speaker, subject, content}});
}

// WithWho names the correspondent even when the player is the writer; IsPlayerTalking alone tells
// the direction. The node has no follow-ups until Then adds them.
std::shared_ptr<EmailExecutionObj> MailAppFixture::Mail(int situation, const std::string& id,
                                                        const std::string& content, bool player) {
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->AppExe_Id = id;
    mail->Situation_Id = situation;
    mail->WithWho = "Ada Brook";
    mail->IsPlayerTalking = player;
    mail->Subject = "Harbour lease";
    mail->Content = content;
    return mail;
}

std::shared_ptr<EmailExecutionObj> MailAppFixture::Then(const std::shared_ptr<EmailExecutionObj>& from,
                                                        const std::shared_ptr<EmailExecutionObj>& to) {
    // Callback and preview text are pushed together, so the same index in both lists means the
    // same choice; the order of Then calls decides which is option 1 and which is option 2. A null
    // `to` gives a label such as "c->end" and an empty text.
    from->NextEmailCallback.push_back(
        Recorder(to, from->AppExe_Id + "->" + (to ? to->AppExe_Id : "end"), ran));
    from->NextEmail.push_back(to ? to->Content : "");
    return to;
}

void MailAppFixture::Deliver(const std::shared_ptr<EmailExecutionObj>& node) {
    AppExecutionModule::Instance->Execute(node);
}

void MailAppFixture::OpenThread(int slotIndex) {
    // The cast turns a negative index into a huge one, so this single check covers both ends of
    // the range.
    ASSERT_LT(size_t(slotIndex), List()->emailSlots.size());
    Tap(List()->emailSlots[size_t(slotIndex)]->gameObject());
}

MailAppFixture::Lines MailAppFixture::Slots() const {
    Lines lines;
    // Rows come out in the list's own order, and the star depends on whether the unread dot is
    // active.
    for (EmailSlotControl* slot : List()->emailSlots)
        lines.push_back(std::string(slot->UnreadDotMark->activeSelf() ? "* " : "") + TextOf(slot->m_sender) +
                        " | " + TextOf(slot->m_subject) + " | " + TextOf(slot->m_preview));
    return lines;
}

MailAppFixture::Lines MailAppFixture::Blocks() const {
    Lines lines;
    for (EmailContentControl* block : Thread()->EmailList)
        lines.push_back(TextOf(block->FromWhom) + " > " + TextOf(block->ToWhom) + ": " +
                        TextOf(block->Content));
    return lines;
}

MailAppFixture::Lines MailAppFixture::Written() {
    Lines lines;
    // Sorting by rowid makes the lines follow the table's row order, for example "5 False Ada
    // Brook: First."
    for (auto& row : db.Rows("SELECT SitID, IsPlayer, Speaker, Content FROM MailHistory ORDER BY rowid"))
        lines.push_back(row[0] + " " + row[1] + " " + row[2] + ": " + row[3]);
    return lines;
}
