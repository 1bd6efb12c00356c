#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhoneFixture.h"
#include "story/AppExecution.h"

class EmailAppController;
class EmailContentView;
class EmailListView;
class EmailViewController;

// The mail app's real scene inside the small phone. Tests put history rows into the working
// database, Boot, then deliver e-mail nodes and tap the screen as a player would.
class MailAppFixture : public testing_support::PhoneFixture {
protected:
    using Table = testing_support::FixtureDb::Table;

    MailAppFixture() : PhoneFixture(Utility::Mail) {}

    void Boot();

    EmailAppController* App() const;
    EmailViewController* Pages() const;
    EmailListView* List() const;
    EmailContentView* Thread() const;

    void History(int id, int situation, bool player, const std::string& speaker, const std::string& subject,
                 const std::string& content);

    // An e-mail node from Ada Brook, or from the player.
    std::shared_ptr<EmailExecutionObj> Mail(int situation, const std::string& id, const std::string& content,
                                            bool player = false);
    // A follow-up of `from` leading to `to` (none: the thread ends there); it records itself in
    // `ran` as "<from>-><to>" ("end" without a node) when taken. Returns `to` so chains read left
    // to right.
    std::shared_ptr<EmailExecutionObj> Then(const std::shared_ptr<EmailExecutionObj>& from,
                                            const std::shared_ptr<EmailExecutionObj>& to);
    void Deliver(const std::shared_ptr<EmailExecutionObj>& node);

    void OpenThread(int slotIndex);

    // Inbox rows as "* Sender | Subject | preview" (the star for an unread dot).
    Lines Slots() const;
    // The open thread's blocks as "From > To: content".
    Lines Blocks() const;
    // MailHistory as "SitID IsPlayer Speaker: Content", oldest first.
    Lines Written();
};
