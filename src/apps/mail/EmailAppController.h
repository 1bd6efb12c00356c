#pragma once
#include <memory>

#include "host/Instance.h"
#include "shell/AppController.h"

class EmailViewController;
class EmailDataManager;
class EmailExecutionManager;

// The mail app's controller: takes arriving e-mail nodes into the pending table, reloads the
// threads from history and passes show and hide on to the views.
class EmailAppController : public host::SingleInstance<EmailAppController, AppController> {
public:
    // Set in the app's scene.
    ::EmailViewController* EmailViewController = nullptr;
    ::EmailDataManager* EmailDataManager = nullptr;
    ::EmailExecutionManager* EmailExeManager = nullptr;

    void Init() override;
    // The node must be an EmailExecutionObj (std::bad_cast otherwise). A second pending e-mail for
    // one situation throws from AddExeObj, and then nothing is shown or announced.
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& scriptable) override;
    void OnShow() override {}
    void OnShowBeforeTransition() override;
    void OnHide() override;
    // Threads with an e-mail waiting for the player.
    int UnreadCount() const override;
    bool ShowsItem(const std::string& situationId) const override;

    // Every e-mail history row into the data manager; an empty answer keeps the threads held.
    void RequestLatestEmails();

protected:
    // A banner names its thread by situation id: that thread opens.
    void OnShowItem(const std::string& situationId) override;
};
