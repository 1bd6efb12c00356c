#include "apps/mail/EmailDataManager.h"

#include <algorithm>

void EmailGroupInfo::AddEmail(std::string content, bool sentByPlayer, int indexInDatabase) {
    EmailList.emplace_back(std::move(content), sentByPlayer, indexInDatabase);
}

const EmailInfo* EmailGroupInfo::GetEmailInfo(int index) const {
    if (index < 0 || index >= GetEmailCount()) return nullptr;
    return &EmailList[size_t(index)];
}

void EmailGroupInfo::Sort() {
    // Stable, so two rows of one write (equal ids) keep the order they were read in.
    std::stable_sort(EmailList.begin(), EmailList.end(), EmailInfo::Comparation::Instance());
}

void EmailDataManager::AcquiredLatestEmail(const std::optional<EmailDataList>& data) {
    if (!data || data->empty()) return;
    m_emailGroupList.clear();
    for (const auto& row : *data) {
        if (!row) continue;
        EmailGroupInfo* group = Find(row->situationId());
        if (!group) {
            // Rows come newest first, so each group takes its sender and subject from its newest
            // row and the groups line up newest thread first.
            m_emailGroupList.push_back(
                std::make_unique<EmailGroupInfo>(row->sender(), row->subject(), row->situationId()));
            group = m_emailGroupList.back().get();
        }
        group->AddEmail(row->content(), row->sentByPlayer(), row->id());
    }
    for (auto& group : m_emailGroupList) group->Sort();
}

std::vector<int> EmailDataManager::GetKeyList() const {
    std::vector<int> keys;
    keys.reserve(m_emailGroupList.size());
    for (const auto& group : m_emailGroupList) keys.push_back(group->SituationId);
    return keys;
}

const EmailGroupInfo* EmailDataManager::GetEmailGroup(int situationId) const { return Find(situationId); }

EmailGroupInfo* EmailDataManager::Find(int situationId) const {
    for (const auto& group : m_emailGroupList)
        if (group->SituationId == situationId) return group.get();
    return nullptr;
}
