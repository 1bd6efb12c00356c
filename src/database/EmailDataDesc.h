/*
 * Holds one e-mail as read from or bound for the history; its fields are set in the constructor
 * and only read afterwards. Because e-mails of one write share an id, Comparation finds them
 * equal, and std::sort may put them in any order among themselves. Use a stable sort where their
 * order matters.
 */
#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One e-mail history row: id is the MailHistory ID, which all e-mails of one write share.
class EmailDataDesc : public AppDataManager::DataDesc {
public:
    EmailDataDesc(int index, std::string sender, bool sentByPlayer, std::string subject, std::string content,
                  int situationId)
        : DataDesc(index),
          m_sender(std::move(sender)),
          m_sentByPlayer(sentByPlayer),
          m_subject(std::move(subject)),
          m_content(std::move(content)),
          m_situationId(situationId) {}

    const std::string& sender() const { return m_sender; }
    bool sentByPlayer() const { return m_sentByPlayer; }
    const std::string& subject() const { return m_subject; }
    const std::string& content() const { return m_content; }
    int situationId() const { return m_situationId; }

    using Comparation = IndexComparation<EmailDataDesc, &DataDesc::id>;

private:
    std::string m_sender;
    bool m_sentByPlayer;
    std::string m_subject, m_content;
    int m_situationId;
};
