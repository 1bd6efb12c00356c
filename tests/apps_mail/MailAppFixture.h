#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "story/AppCallback.h"
#include "story/AppExecution.h"

namespace host {
class Object;
}
class EmailAppController;
class EmailContentView;
class EmailListView;
class EmailViewController;
class NotificationController;
class ViewController;

// The mail app's real scene inside a small phone: the app window, the banner stack, the sound
// player and the two story dispatchers. Tests put history rows into the working database, Boot,
// then deliver e-mail nodes and tap the screen as a player would.
class MailAppFixture : public testing::Test {
protected:
    using Table = testing_support::FixtureDb::Table;
    using Lines = std::vector<std::string>;

    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    std::vector<std::string> sounds;  // clip names in the order played
    std::vector<std::string> ran;     // callbacks taken, as "<from>-><to>" (to "end" without a node)

    ViewController* vc = nullptr;
    NotificationController* banners = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Builds the scene and runs its first frame: the app registers, moves into the window and
    // reads its history.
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
    // `ran` when taken. Returns `to` so chains read left to right.
    std::shared_ptr<EmailExecutionObj> Then(const std::shared_ptr<EmailExecutionObj>& from,
                                            const std::shared_ptr<EmailExecutionObj>& to);
    void Deliver(const std::shared_ptr<EmailExecutionObj>& node);

    void OpenApp();
    void CloseApp();
    void Tap(host::Object* object);
    void Tap(const std::string& pathUnderScreen);
    void OpenThread(int slotIndex);
    void RunFor(double seconds);

    // Inbox rows as "* Sender | Subject | preview" (the star for an unread dot).
    Lines Slots() const;
    // The open thread's blocks as "From > To: content".
    Lines Blocks() const;
    // MailHistory as "SitID IsPlayer Speaker: Content", oldest first.
    Lines Written();
    // Identifiers of the mail banners on screen.
    Lines MailBanners() const;
    host::Object* ScreenObject(const std::string& pathUnderScreen) const;
};
