/*
 * Connects incoming text nodes, the text history and the messenger screen. ExecuteAppExecution
 * queues a node, tells the view and then, for a contact's text, pushes a banner and may chime. The
 * Request methods fetch rows and hand them to TextDataManager, which merges them differently for
 * each. Names of finished conversations collect in conversationFinished until the contacts page
 * takes them and reloads those contacts. Init and the node path use the scene pointers unchecked,
 * so they must be set before either runs.
 */
#include "apps/text/TextAppController.h"

#include <string>
#include <typeinfo>

#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextSound.h"
#include "apps/text/TextViewController.h"
#include "database/AppDataManager.h"
#include "host/Instance.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/MessageFrom_0.h"

using Protocol = AppDataManager::Protocol;

TextProgression* TextAppController::TextProg() const { return TextViewController->TextProg; }

ContactsController* TextAppController::ContactsController() const {
    return TextViewController->ContactsController;
}

void TextAppController::Init() {
    TextViewController->SetDefaultTextProgPos();
    // The store is filled before OnInit, so the view starts with the history already requested.
    RequestLatestMessages();
    TextViewController->OnInit();
}

void TextAppController::OnShowBeforeTransition() { TextViewController->OnShowBeforeTransition(); }

void TextAppController::OnHide() { TextViewController->OnHide(); }

void TextAppController::ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) {
    auto text = std::dynamic_pointer_cast<TextMsgObj>(node);
    // A node of another type is refused before it reaches the queue.
    if (!text) throw std::bad_cast();
    TextMsgObjManager->AddMsgObj(text);
    TextViewController->OnTextMsgObjExecute(text->speaker);

    // The player's own lines are not news to the player: no banner, no chime, and the contact's
    // banner stays as it was.
    if (text->playerTalking) return;

    if (NotificationController* notifications = host::Find<NotificationController>()) {
        if (auto data = notifications->CreateDataInstance<MessageFrom_0_NotificationData>(Utility::Text)) {
            data->FromWho = text->speaker;
            // A node without lines still gets a banner, with an empty message; otherwise its first
            // line is shown.
            data->Message = text->message.empty() ? std::string() : text->message[0];
            notifications->PushNotification(*data, text->speaker);
        }
    }

    // The arrival chime is for texts the player is not already looking at.
    TextProgression* prog = TextProg();
    // Silent only when the conversation is shown and belongs to this speaker; with Mia open, a
    // text from Leo still chimes.
    if (!prog->IsShow || prog->CurrentSpeaker != text->speaker)
        TextSound::Play(AudioManaging::AudioEnum::Text_Notifi_B);
}

void TextAppController::OnShowItem(const std::string& speaker) {
    TextViewController->ShowConversation(speaker);
}

bool TextAppController::ShowsItem(const std::string& speaker) const {
    const TextProgression* prog = TextViewController ? TextProg() : nullptr;
    return IsShow() && prog && prog->IsShow && prog->CurrentSpeaker == speaker;
}

int TextAppController::UnreadCount() const { return int(TextMsgObjManager->TextMsgObjList.size()); }

int TextAppController::WaitingBesides(const std::string& speaker) const {
    int count = 0;
    // With A, B and C waiting and A on screen this gives 2; a name that is not queued leaves the
    // full count.
    for (const auto& [name, node] : TextMsgObjManager->TextMsgObjList)
        if (name != speaker) ++count;
    return count;
}

void TextAppController::RequestLatestMessages() {
    auto rows = AppDataManager::RequestData(Protocol::TEXT_GET_LATEST, {std::to_string(TextObtainedCount)});
    // This replaces the whole store, so a request that returns nothing leaves no contacts rather
    // than the old ones.
    TextDataManager->AcquiredLatestMessage(rows ? Rows(*rows) : TextDataManager::TextDataList{});
}

void TextAppController::RequestMessagesFromIndex(int fromIndex, const std::string& sender) {
    auto rows =
        AppDataManager::RequestData(Protocol::TEXT_GET_FROM_INDEX,
                                    {std::to_string(fromIndex), std::to_string(TextObtainedCount), sender});
    TextDataManager->AppendPreviousMessages(rows ? Rows(*rows) : TextDataManager::TextDataList{}, sender);
}

void TextAppController::RequestMessagesBySituation(int situationId, const std::string& sender) {
    auto rows = AppDataManager::RequestData(Protocol::TEXT_GET_LATEST_BY_SITUATION,
                                            {std::to_string(situationId), sender});
    // With no rows the sender's list ends up empty, so the name has to travel with them.
    TextDataManager->AcquiredMessageBySituation(rows ? Rows(*rows) : TextDataManager::TextDataList{}, sender);
}

void TextAppController::RequestMessagesBySenders(const std::vector<std::string>& sender) {
    for (const std::string& name : sender) {
        // One request per name, so TextObtainedCount limits each contact on its own; a name listed
        // twice is loaded twice.
        auto rows = AppDataManager::RequestData(Protocol::TEXT_GET_LATEST_BY_SPEAKER,
                                                {std::to_string(TextObtainedCount), name});
        TextDataManager->AcquiredLatestMessageForConversation(rows ? Rows(*rows)
                                                                   : TextDataManager::TextDataList{});
    }
}

void TextAppController::FinishedConversationWith(const std::string& sender) {
    conversationFinished.push_back(sender);
}

std::vector<std::string> TextAppController::GetFinishedConversationAndClear() {
    std::vector<std::string> names = std::move(conversationFinished);
    // Each entry is handed out once; asking again before another conversation finishes gives an
    // empty list.
    conversationFinished.clear();
    return names;
}

TextDataManager::TextDataList TextAppController::Rows(const AppDataManager::DataList& data) {
    return AppDataManager::Cast<TextDataDesc>(data);
}
