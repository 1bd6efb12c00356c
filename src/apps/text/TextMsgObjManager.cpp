/*
 * Holds the pending text nodes, at most one per speaker, each with a currentMsgIndex that
 * separates the lines already shown from those to come. The TryGet methods look up the entry by
 * speaker, reset their output first and return false when they have nothing to give; of these,
 * only TryGetNextMsg moves the index. OnFinish closes a node by writing its lines to the history,
 * removing the entry and reporting the speaker to the app controller.
 */
#include "apps/text/TextMsgObjManager.h"

#include <algorithm>

#include "apps/text/TextAppController.h"
#include "database/AppDataManager.h"
#include "database/TextDataDesc.h"
#include "host/Instance.h"
#include "host/Log.h"

void TextMsgObjManager::AddMsgObj(const std::shared_ptr<::TextMsgObj>& node) {
    // A new node replaces the speaker's pending one together with its reading index, while the
    // entry keeps its place in the list.
    if (auto* entry = Find(node->speaker)) {
        *entry = TextMsgObjEncap(node);
        return;
    }
    TextMsgObjList.emplace_back(node->speaker, TextMsgObjEncap(node));
}

void TextMsgObjManager::RemoveMsgObj(const std::string& speaker) {
    // Searched here rather than with Find, because erase needs an iterator and Find returns a
    // pointer to the value.
    auto it = std::find_if(TextMsgObjList.begin(), TextMsgObjList.end(),
                           [&](const auto& entry) { return entry.first == speaker; });
    if (it == TextMsgObjList.end()) {
        LogNotFound(speaker);
        return;
    }
    TextMsgObjList.erase(it);
}

bool TextMsgObjManager::TryGetCurrentMsg(const std::string& speaker, std::string& message) const {
    message.clear();
    const auto* entry = Find(speaker);
    if (!entry) return false;
    const auto& lines = entry->textMsgObj->message;
    // An index equal to the number of lines means that all were shown; a node without lines is in
    // that state at index 0.
    if (entry->currentMsgIndex >= int(lines.size())) return false;
    message = lines[size_t(entry->currentMsgIndex)];
    return true;
}

bool TextMsgObjManager::TryGetNextMsg(const std::string& speaker, std::string& message) {
    message.clear();
    auto* entry = Find(speaker);
    if (!entry) return false;
    const auto& lines = entry->textMsgObj->message;
    // The index never passes the number of lines, so "all shown" stays a single state.
    if (entry->currentMsgIndex < int(lines.size())) ++entry->currentMsgIndex;
    if (entry->currentMsgIndex >= int(lines.size())) return false;
    message = lines[size_t(entry->currentMsgIndex)];
    return true;
}

bool TextMsgObjManager::TryGetLastMessage(const std::string& speaker, std::string& message) const {
    message.clear();
    const auto* entry = Find(speaker);
    if (!entry || entry->currentMsgIndex == 0) return false;
    // The index is at least 1 here and TryGetNextMsg stops it at the number of lines, so index - 1
    // names an existing line, the last one shown.
    message = entry->textMsgObj->message[size_t(entry->currentMsgIndex - 1)];
    return true;
}

bool TextMsgObjManager::TryGetOldMessages(const std::string& speaker,
                                          std::vector<std::string>& messages) const {
    messages.clear();
    const auto* entry = Find(speaker);
    if (!entry) return false;
    const auto& lines = entry->textMsgObj->message;
    const size_t shown = std::min(size_t(entry->currentMsgIndex), lines.size());
    messages.assign(lines.begin(), lines.begin() + std::ptrdiff_t(shown));
    return true;
}

bool TextMsgObjManager::TryGetIsPlayerSpeaking(const std::string& speaker, bool& isPlayerSpeaking) const {
    // The output is false both for an unknown speaker and for a node in which someone else talks;
    // the return value tells them apart.
    isPlayerSpeaking = false;
    const auto* entry = Find(speaker);
    if (!entry) return false;
    isPlayerSpeaking = entry->textMsgObj->playerTalking;
    return true;
}

bool TextMsgObjManager::TryGetCallback(const std::string& speaker, std::vector<std::string>& nextMessages,
                                       std::vector<AppCallbackPtr>& appCallback) const {
    nextMessages.clear();
    appCallback.clear();
    const auto* entry = Find(speaker);
    if (!entry) return false;
    // Both lists are copied, so the caller can go on using them after OnFinish has removed the
    // entry.
    nextMessages = entry->textMsgObj->nextmessage;
    appCallback = entry->textMsgObj->nextText;
    return true;
}

std::vector<std::string> TextMsgObjManager::GetSpeakerList() const {
    std::vector<std::string> speakers;
    speakers.reserve(TextMsgObjList.size());
    for (const auto& entry : TextMsgObjList) speakers.push_back(entry.first);
    return speakers;
}

void TextMsgObjManager::WriteToDatabase(const std::string& speaker) {
    const auto* entry = Find(speaker);
    if (!entry) {
        LogNotFound(speaker);
        return;
    }
    const auto& node = *entry->textMsgObj;
    AppDataManager::DataList rows;
    // Goes through all lines of the node, whatever the reading index says. Empty lines count as
    // steps while reading but leave no row in the history.
    for (const std::string& line : node.message) {
        if (line.empty()) continue;
        rows.push_back(
            std::make_shared<TextDataDesc>(-1, speaker, line, node.playerTalking, node.Situation_Id));
    }
    AppDataManager::SetData(AppDataManager::Protocol::TEXT_WRITE_TO_HISTORY, rows);
}

void TextMsgObjManager::OnFinish(const std::string& speaker) {
    // Writing comes first because it reads the entry that the next step erases. The controller
    // hears of it last, when the speaker is no longer pending. The name is still read after the
    // erase, so callers must not pass a reference to the entry's own key.
    WriteToDatabase(speaker);
    RemoveMsgObj(speaker);
    if (TextAppController* app = host::Find<TextAppController>()) app->FinishedConversationWith(speaker);
}

TextMsgObjManager::TextMsgObjEncap* TextMsgObjManager::Find(const std::string& speaker) {
    for (auto& entry : TextMsgObjList)
        if (entry.first == speaker) return &entry.second;
    return nullptr;
}

const TextMsgObjManager::TextMsgObjEncap* TextMsgObjManager::Find(const std::string& speaker) const {
    for (const auto& entry : TextMsgObjList)
        if (entry.first == speaker) return &entry.second;
    return nullptr;
}

void TextMsgObjManager::LogNotFound(const std::string& speaker) {
    host::Log::Error("Speaker: " + speaker + " not found");
}
