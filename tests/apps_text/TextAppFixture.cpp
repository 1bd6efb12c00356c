#include "TextAppFixture.h"

#include <algorithm>

#include "apps/text/ContactControl.h"
#include "apps/text/ContactsController.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Browser.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/TextAppLayout.h"
#include "notifications/NotificationView.h"
#include "notifications/templates/MessageFrom_0.h"
#include "story/AppExecutionModule.h"

using host::Object;

void TextAppFixture::SetUp() {
    host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    screen.Install();
    // The launcher is global and captures this fixture, so TearDown has to clear it; left in place
    // it would point at a destroyed object when a later test opens an address. Returning true
    // tells the caller that the address was opened.
    host::Browser::launcher = [this](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    BuildPhone(BannerStack::BesideTheScreen);
}

void TextAppFixture::TearDown() {
    PhoneFixture::TearDown();
    host::Browser::launcher = nullptr;
}

void TextAppFixture::Boot() { PhoneFixture::Boot(RegisterTextAppScene); }

// These go through one another without a null check, so the messenger scene has to exist first.
TextAppController* TextAppFixture::App() const { return TextAppController::Instance; }
TextViewController* TextAppFixture::Pages() const { return App()->TextViewController; }
TextProgression* TextAppFixture::Player() const { return App()->TextProg(); }
TextVisualizer* TextAppFixture::View() const { return Player()->textVisualizer; }

void TextAppFixture::History(int id, int situation, bool player, const std::string& speaker,
                             const std::string& content) {
    // The flag is stored as the words True and False, the form the story database uses too.
    db.Insert("TextHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Content"},
              {{id, situation, player ? "True" : "False", speaker, content}});
}

TextAppFixture::Node TextAppFixture::Texts(const std::string& speaker, const Lines& lines, bool player,
                                           const std::string& id) {
    auto node = std::make_shared<TextMsgObj>();
    // Without an id the node is named after its speaker and first line, as in "Bo:Hi", so two
    // nodes that start alike need explicit ids to stay apart in `ran`.
    node->AppExe_Id = id.empty() ? speaker + ":" + (lines.empty() ? "" : lines[0]) : id;
    node->Situation_Id = 7;
    node->speaker = speaker;
    node->playerTalking = player;
    node->message = lines;
    return node;
}

TextAppFixture::Node TextAppFixture::Then(const Node& from, const Node& to) {
    // nextText and nextmessage run in parallel: the same index holds a follow-up and its preview,
    // so both are pushed even when the path ends and the preview is blank. Calling Then twice on
    // one node gives it two choices, and the returned node lets calls be chained.
    from->nextText.push_back(Recorder(to, from->AppExe_Id + "->" + (to ? to->AppExe_Id : "end"), ran));
    from->nextmessage.push_back(to && !to->message.empty() ? to->message[0] : "");
    return to;
}

void TextAppFixture::Deliver(const Node& node) { AppExecutionModule::Instance->Execute(node); }

void TextAppFixture::OpenContact(const std::string& name) {
    TapRow(name);
    // Let the page finish sliding in, so taps land where a player would see things.
    RunUntil([&] { return !Pages()->m_pageSwitchingRoutine.IsRunning(); }, 5);
}

void TextAppFixture::TapRow(const std::string& name) {
    host.runner.Frame();  // rows made since the last frame are laid out before a finger finds them
    ContactControl* row = nullptr;
    for (ContactControl* c : Pages()->ContactsController->m_contactsList)
        if (c->CurrentName() == name) row = c;
    ASSERT_NE(row, nullptr) << "no row for " << name;
    Tap(row->gameObject());
}

void TextAppFixture::Back() {
    Tap("ConversationPage/Header/Back");
    RunUntil([&] { return !Pages()->m_pageSwitchingRoutine.IsRunning(); }, 5);
}

double TextAppFixture::Now() const { return host::Time::time; }

TextAppFixture::Lines TextAppFixture::Bubbles() const {
    Lines lines;
    for (const TextVisualizer::Bubble& record : View()->BubbleList) {
        // A message far from the view has no bubble, only its record.
        if (Object* bubble = record.object) {
            auto* controller = bubble->GetComponent<TextMessageController>();
            // The label is taken as the bubble's last child, so a change to the bubble's child
            // order breaks this.
            auto* label = bubble->GetChild(bubble->childCount() - 1)->GetComponent<host::Label>();
            lines.push_back(std::string(controller->fromPlayer ? "> " : "< ") + TextOf(label));
        } else {
            lines.push_back(std::string(record.fromPlayer ? "> " : "< ") + record.text);
        }
    }
    return lines;
}

TextAppFixture::Lines TextAppFixture::Rows() const {
    Lines lines;
    Object* list = Pages()->ContactsController->ContactContainer->gameObject();
    for (Object* child : list->Children()) {
        auto* row = child->GetComponent<ContactControl>();
        // Rows already destroyed can still be listed among the children, and children without a
        // ContactControl are not contacts.
        if (!row || child->isDestroyed()) continue;
        lines.push_back(std::string(row->StarMark->activeSelf() ? "* " : "") + TextOf(row->m_name) + " | " +
                        row->m_messagePreview->text());
    }
    return lines;
}

TextAppFixture::Lines TextAppFixture::Written() {
    Lines lines;
    for (auto& row : db.Rows("SELECT SitID, IsPlayer, Speaker, Content FROM TextHistory ORDER BY ID"))
        lines.push_back(row[0] + " " + row[1] + " " + row[2] + ": " + row[3]);
    return lines;
}

TextAppFixture::Lines TextAppFixture::TextBanners() const {
    Lines ids;
    // The cast below is unchecked, so call this only while the banners showing are all message
    // banners.
    for (NotificationView* view : Banners())
        ids.push_back(view->Id().id + ": " +
                      TextOf(static_cast<MessageFrom_0_NotificationView*>(view)->Message));
    return ids;
}

host::Image* TextAppFixture::Indicator() const {
    return Player()->typingBubble->gameObject()->GetComponent<host::Image>();
}

float TextAppFixture::IndicatorAlpha() const { return Indicator()->color().a; }

float TextAppFixture::PanelHeight() const { return View()->panel->rect().height; }

std::string TextAppFixture::ChoiceLabel(int i) const {
    return TextOf(i == 0 ? Player()->choiceText1 : Player()->choiceText2);
}

int TextAppFixture::Count(const std::string& sound) const {
    return int(std::count(sounds.begin(), sounds.end(), sound));
}
