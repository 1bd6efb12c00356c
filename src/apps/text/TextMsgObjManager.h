#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "story/AppExecution.h"

// The pending text nodes, at most one per contact, with the place of the message being shown.
// Finishing a node writes all its lines to the text history and reports the contact.
class TextMsgObjManager : public host::Component {
public:
    class TextMsgObjEncap {
    public:
        explicit TextMsgObjEncap(std::shared_ptr<::TextMsgObj> node) : textMsgObj(std::move(node)) {}
        std::shared_ptr<::TextMsgObj> textMsgObj;  // shared with its callbacks, never copied
        int currentMsgIndex = 0;                   // messages below it have been shown
    };

    // Contact name → pending node, in the order contacts were added.
    std::vector<std::pair<std::string, TextMsgObjEncap>> TextMsgObjList;

    // Makes the node its speaker's pending node, dropping one that may still be pending.
    void AddMsgObj(const std::shared_ptr<::TextMsgObj>& node);
    void RemoveMsgObj(const std::string& speaker);

    // Each lookup is false, with an empty output, for a contact without a pending node.
    bool TryGetCurrentMsg(const std::string& speaker, std::string& message) const;
    // Advances first (also when it then returns false), then gives the message at the new index.
    bool TryGetNextMsg(const std::string& speaker, std::string& message);
    bool TryGetLastMessage(const std::string& speaker, std::string& message) const;
    bool TryGetOldMessages(const std::string& speaker, std::vector<std::string>& messages) const;
    bool TryGetIsPlayerSpeaking(const std::string& speaker, bool& isPlayerSpeaking) const;
    // The choice labels and the callbacks as the node holds them; false also when it has none.
    bool TryGetCallback(const std::string& speaker, std::vector<std::string>& nextMessages,
                        std::vector<AppCallbackPtr>& appCallback) const;
    std::vector<std::string> GetSpeakerList() const;

    void WriteToDatabase(const std::string& speaker);
    void OnFinish(const std::string& speaker);

private:
    TextMsgObjEncap* Find(const std::string& speaker);
    const TextMsgObjEncap* Find(const std::string& speaker) const;
    static void LogNotFound(const std::string& speaker);
};
