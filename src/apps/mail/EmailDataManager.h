#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/Comparation.h"
#include "database/EmailDataDesc.h"
#include "host/Component.h"

// One e-mail of a thread's history.
class EmailInfo {
public:
    EmailInfo(std::string content_, bool sentByPlayer_, int indexInDatabase_)
        : content(std::move(content_)), sentByPlayer(sentByPlayer_), indexInDatabase(indexInDatabase_) {}

    std::string content;
    bool sentByPlayer;
    int indexInDatabase;  // the MailHistory ID: later writes have larger ids

    using Comparation = IndexComparation<EmailInfo, &EmailInfo::indexInDatabase>;
};

// One thread as read back from history. Sender and subject come from its newest row, which for a
// reply of the player still names the correspondent.
class EmailGroupInfo {
public:
    EmailGroupInfo(std::string sender, std::string subject, int situationId)
        : Sender(std::move(sender)), Subject(std::move(subject)), SituationId(situationId) {}

    std::vector<EmailInfo> EmailList;  // oldest first once sorted
    std::string Sender;
    std::string Subject;
    int SituationId;

    void AddEmail(std::string content, bool sentByPlayer, int indexInDatabase);
    int GetEmailCount() const { return int(EmailList.size()); }
    // Null outside the list.
    const EmailInfo* GetEmailInfo(int index) const;
    void Sort();
};

// The threads read back from the e-mail history, newest thread first. Rebuilt on every reload, so
// a group pointer is only good until the next AcquiredLatestEmail.
class EmailDataManager : public host::Component {
public:
    using EmailDataDesc = ::EmailDataDesc;
    using EmailDataList = std::vector<std::shared_ptr<EmailDataDesc>>;

    // Rows as the history returns them, newest first. An empty or missing answer keeps the threads
    // already held: a failed read must never blank the inbox.
    void AcquiredLatestEmail(const std::optional<EmailDataList>& data);

    // Situation ids of the groups, in group order.
    std::vector<int> GetKeyList() const;
    // Null when the situation has no history.
    const EmailGroupInfo* GetEmailGroup(int situationId) const;

    const std::vector<std::unique_ptr<EmailGroupInfo>>& EmailGroupList() const { return m_emailGroupList; }

private:
    EmailGroupInfo* Find(int situationId) const;

    std::vector<std::unique_ptr<EmailGroupInfo>> m_emailGroupList;
};
