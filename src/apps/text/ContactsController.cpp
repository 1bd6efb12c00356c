/*
 * Rebuilds the contact rows in two passes. updateContactList first matches the number of rows to
 * the store, then updateContactPreview fills them by index from the history and lays the queued
 * nodes over the result, adding a row for a speaker who has none. The order matters, because
 * filling by index stops at the last existing row.
 */
#include "apps/text/ContactsController.h"

#include <string>

#include "apps/text/ContactControl.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextMsgObjManager.h"
#include "database/StoryCalendar.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"

void ContactsController::OnShow() {
    TextAppController* app = host::Find<TextAppController>();
    // Conversations finished since the list was last read are reloaded first, so the rows below
    // are counted and filled from the new history.
    app->RequestMessagesBySenders(app->GetFinishedConversationAndClear());
    updateContactList();
    updateContactPreview();
}

void ContactsController::UpdateView() {
    updateContactList();
    updateContactPreview();
}

ContactControl* ContactsController::MakeRow() {
    host::Object* row = host::Instantiate(ContactTemplate, ContactContainer->gameObject());
    auto* control = row->GetComponent<ContactControl>();
    m_contactsList.push_back(control);
    return control;
}

void ContactsController::updateContactList() {
    const size_t count = size_t(host::Require<TextAppController>().TextDataManager->GetContactCount());
    while (m_contactsList.size() < count) MakeRow();
    // Surplus rows include those an earlier preview pass added for speakers without history. Which
    // row goes does not matter, as the remaining ones are refilled by index.
    while (m_contactsList.size() > count) {
        host::DestroyImmediate(m_contactsList.back()->gameObject());
        m_contactsList.pop_back();
    }
}

void ContactsController::updateContactPreview() {
    TextAppController* app = host::Find<TextAppController>();
    const ::TextDataManager* store = app->TextDataManager;
    const std::vector<std::string> contacts = store->GetContactList();
    StoryClock* clock = host::Find<StoryClock>();
    const std::optional<int64_t> now = clock ? clock->Now() : std::nullopt;
    const int64_t nowAt = now.value_or(0);
    // Without a story time no stamps are read, and the rows get an empty time.
    const auto stamps =
        now ? DataBank::StoryCalendar::Stamps("TextHistory") : std::map<std::string, std::string>{};
    for (size_t i = 0; i < contacts.size() && i < m_contactsList.size(); ++i) {
        ContactControl* row = m_contactsList[i];
        // Clears bold and star from the last pass; the queue loop below sets them again where a
        // node still waits.
        row->SetUnfinishedMessage(false);
        row->SetName(contacts[i]);
        const int count = store->GetMessageCount(contacts[i]);
        const auto* latest = count > 0 ? store->GetMessage(contacts[i], count - 1) : nullptr;
        row->SetMessage(latest ? latest->message() : std::string());
        // Stamps are keyed by the history ID as text, so ID 17 looks up "17"; a missing stamp
        // gives no time.
        const auto stamp = latest ? stamps.find(std::to_string(latest->indexInDatabase())) : stamps.end();
        const std::optional<int64_t> at =
            stamp == stamps.end() ? std::nullopt : StoryTime::Parse(stamp->second);
        row->SetWhen(at ? StoryTime::ListTime(*at, nowAt) : std::string());
    }

    ::TextMsgObjManager* queue = app->TextMsgObjManager;
    for (const std::string& speaker : queue->GetSpeakerList()) {
        std::string preview;
        bool playerNode = false;
        queue->TryGetIsPlayerSpeaking(speaker, playerNode);
        // The row never reads ahead of the conversation: it shows the latest placed line, or the
        // arrival its banner announced when nothing of the node is placed yet. The player's reply
        // is not sent before the conversation plays it: until then the row keeps the contact's
        // latest message.
        const bool hasPreview = playerNode ? queue->TryGetLastMessage(speaker, preview)
                                           : queue->TryGetLastMessage(speaker, preview) ||
                                                 queue->TryGetCurrentMsg(speaker, preview);
        // A contact's node with no text yet still marks its row; a player's node does not.
        if (!hasPreview && !playerNode) continue;
        ContactControl* row = nullptr;
        // Compares the unparsed names, so "Mia" and "Mia#2" keep separate rows although they share
        // a face and a colour.
        for (ContactControl* candidate : m_contactsList)
            if (candidate->CurrentName() == speaker) {
                row = candidate;
                break;
            }
        if (!row) {
            // No history yet: a row of its own, beyond the store's count until the next rebuild.
            row = MakeRow();
            row->SetUnfinishedMessage(true);
            row->SetName(speaker);
        } else {
            row->SetUnfinishedMessage(true);
        }
        if (hasPreview) {
            row->SetMessage(preview);
            row->SetWhen(now ? StoryTime::ListTime(nowAt, nowAt) : std::string());
        }
        // Each waiting row goes above the one before: speakers A then B leave B on top and A
        // second.
        row->gameObject()->SetAsFirstSibling();
    }
}
