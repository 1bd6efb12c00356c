#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/text/TextDataManager.h"
#include "host/Instance.h"
#include "shell/AppController.h"

class TextMsgObjManager;
class TextViewController;
class TextProgression;
class ContactsController;

// The messenger's controller: queues arriving text nodes, announces them, loads the
// conversations from the history and passes show and hide on to the screen.
class TextAppController : public host::SingleInstance<TextAppController, AppController> {
public:
    // Set in the scene.
    ::TextDataManager* TextDataManager = nullptr;
    ::TextMsgObjManager* TextMsgObjManager = nullptr;
    ::TextViewController* TextViewController = nullptr;
    // Messages per contact that one history request asks for (0 to 100).
    int TextObtainedCount = 60;

    // Contacts whose node finished since the contacts page last read the list.
    std::vector<std::string> conversationFinished;

    ::TextProgression* TextProg() const;
    ::ContactsController* ContactsController() const;

    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) override;
    void OnShow() override {}
    void OnShowBeforeTransition() override;
    void OnHide() override;
    void Init() override;
    // Contacts with a node waiting for the player.
    int UnreadCount() const override;
    bool ShowsItem(const std::string& speaker) const override;
    // The same, leaving out one contact (the conversation on screen).
    int WaitingBesides(const std::string& speaker) const;

    void RequestLatestMessages();
    void RequestMessagesFromIndex(int fromIndex, const std::string& sender);
    void RequestMessagesBySituation(int situationId, const std::string& sender);
    void RequestMessagesBySenders(const std::vector<std::string>& sender);

    void FinishedConversationWith(const std::string& sender);
    std::vector<std::string> GetFinishedConversationAndClear();

protected:
    // A banner names its contact: that conversation opens.
    void OnShowItem(const std::string& speaker) override;

private:
    static TextDataManager::TextDataList Rows(const AppDataManager::DataList& data);
};
