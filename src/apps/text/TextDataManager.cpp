/*
 * Keeps one message list per contact, built from history rows. The Acquired methods replace
 * content and AppendPreviousMessages adds to it; each converts rows with FromRow, reaches the list
 * through FindOrAdd and sorts last, so readers can rely on the order of the index they pass to
 * GetMessage.
 */
#include "apps/text/TextDataManager.h"

#include <algorithm>

std::vector<std::string> TextDataManager::GetContactList() const {
    std::vector<std::string> names;
    names.reserve(DataHashMap.size());
    for (const auto& entry : DataHashMap) names.push_back(entry.first);
    return names;
}

int TextDataManager::GetMessageCount(const std::string& contactName) const {
    const auto* list = Find(contactName);
    return list ? int(list->size()) : 0;
}

const TextDataManager::Conversation* TextDataManager::GetMessage(const std::string& contactName,
                                                                 int index) const {
    const auto* list = Find(contactName);
    if (!list) return nullptr;
    // An index outside the list throws std::out_of_range; a negative one turns into a huge size_t
    // and throws as well. The returned pointer refers into the list, so it must not be kept across
    // a reload or an append.
    return &list->at(size_t(index));
}

TextDataManager::Conversation TextDataManager::FromRow(const TextDataDesc& row) {
    return Conversation(row.sentByPlayer() ? Sender::Player : Sender::NPC, row.message(), row.id());
}

void TextDataManager::AcquiredLatestMessage(const TextDataList& rows) {
    DataHashMap.clear();
    for (const auto& row : rows) FindOrAdd(row->sender()).push_back(FromRow(*row));
    for (auto& entry : DataHashMap) Sort(entry.second);
}

void TextDataManager::AcquiredLatestMessageForConversation(const TextDataList& rows) {
    if (rows.empty()) return;
    // The first row alone chooses the list, so the rows must all belong to one contact.
    auto& list = FindOrAdd(rows.front()->sender());
    list.clear();
    for (const auto& row : rows) list.push_back(FromRow(*row));
    Sort(list);
}

void TextDataManager::AcquiredMessageBySituation(const TextDataList& rows, const std::string& sender) {
    // Runs even without rows, so a sender not yet in the store becomes a contact with an empty
    // list.
    auto& list = FindOrAdd(sender);
    list.clear();
    for (const auto& row : rows) list.push_back(FromRow(*row));
    Sort(list);
}

void TextDataManager::AppendPreviousMessages(const TextDataList& rows, const std::string& sender) {
    auto& list = FindOrAdd(sender);
    for (const auto& row : rows) list.push_back(FromRow(*row));
    // The older rows were added at the end and move forward here: 40, 41 followed by 38, 39
    // becomes 38, 39, 40, 41.
    Sort(list);
}

std::vector<TextDataManager::Conversation>* TextDataManager::Find(const std::string& contactName) {
    for (auto& entry : DataHashMap)
        if (entry.first == contactName) return &entry.second;
    return nullptr;
}

const std::vector<TextDataManager::Conversation>* TextDataManager::Find(
    const std::string& contactName) const {
    for (const auto& entry : DataHashMap)
        if (entry.first == contactName) return &entry.second;
    return nullptr;
}

std::vector<TextDataManager::Conversation>& TextDataManager::FindOrAdd(const std::string& contactName) {
    if (auto* list = Find(contactName)) return *list;
    // Growing the vector can move its entries, so a reference from an earlier call must not be
    // used after this.
    DataHashMap.emplace_back(contactName, std::vector<Conversation>{});
    return DataHashMap.back().second;
}

void TextDataManager::Sort(std::vector<Conversation>& list) {
    // Stable, so rows that share an index (delivered twice) keep their arrival order.
    std::stable_sort(list.begin(), list.end(), Conversation::Comparation::Instance());
}
