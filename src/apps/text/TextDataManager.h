#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/Comparation.h"
#include "database/TextDataDesc.h"
#include "host/Component.h"

// The messages read back from the text history, per contact, oldest first. Pending messages never
// live here: a node's lines arrive only after it was written to the history and reloaded.
class TextDataManager : public host::Component {
public:
    using TextDataDesc = ::TextDataDesc;
    using TextDataList = std::vector<std::shared_ptr<TextDataDesc>>;

    class Conversation {
    public:
        enum class Sender { Player = 0, NPC = 1 };

        Conversation(Sender speaker, std::string message, int indexInDatabase)
            : m_speaker(speaker), m_message(std::move(message)), m_indexInDatabase(indexInDatabase) {}

        Sender speaker() const { return m_speaker; }
        const std::string& message() const { return m_message; }
        int indexInDatabase() const { return m_indexInDatabase; }  // the TextHistory ID

        using Comparation = IndexComparation<Conversation, &Conversation::indexInDatabase>;

    private:
        Sender m_speaker;
        std::string m_message;
        int m_indexInDatabase;
    };
    using Sender = Conversation::Sender;

    // Contact name (as the history's Speaker holds it, suffix included) → its messages. Keys keep
    // the order in which contacts were first added; a full reload starts the order afresh.
    using ContactMessages = std::pair<std::string, std::vector<Conversation>>;
    std::vector<ContactMessages> DataHashMap;

    int GetContactCount() const { return int(DataHashMap.size()); }
    std::vector<std::string> GetContactList() const;
    int GetMessageCount(const std::string& contactName) const;
    // Element `index` of the contact's list (0 = oldest); null for a contact not in the store.
    const Conversation* GetMessage(const std::string& contactName, int index) const;

    // Replaces the whole store with these rows.
    void AcquiredLatestMessage(const TextDataList& rows);
    // Replaces one contact's list (the sender of the first row); no rows change nothing.
    void AcquiredLatestMessageForConversation(const TextDataList& rows);
    // Replaces the sender's list with the rows of one situation, empty when there are none.
    void AcquiredMessageBySituation(const TextDataList& rows, const std::string& sender);
    // Adds older rows to the sender's list; rows delivered twice appear twice.
    void AppendPreviousMessages(const TextDataList& rows, const std::string& sender);

    static Conversation FromRow(const TextDataDesc& row);

private:
    std::vector<Conversation>* Find(const std::string& contactName);
    const std::vector<Conversation>* Find(const std::string& contactName) const;
    std::vector<Conversation>& FindOrAdd(const std::string& contactName);
    static void Sort(std::vector<Conversation>& list);
};
