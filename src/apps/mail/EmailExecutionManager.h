#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "story/AppExecution.h"

// The e-mails that have arrived and are not finished yet, at most one per situation, in order of
// arrival. The story graph shares the nodes; dropping an entry frees nothing it still needs.
class EmailExecutionManager : public host::Component {
public:
    using Entry = std::pair<int, std::shared_ptr<EmailExecutionObj>>;

    // Throws std::invalid_argument when the situation already has a pending e-mail: the earlier one
    // must be finished first, and the new one is not added.
    void AddExeObj(const std::shared_ptr<EmailExecutionObj>& exeObj);

    bool TryGetEmailExe(int situationId, std::shared_ptr<EmailExecutionObj>& emailExe) const;
    // Null when the situation has nothing pending.
    std::shared_ptr<EmailExecutionObj> GetEmailExe(int situationId) const;
    // Situation ids of the pending e-mails, oldest arrival first.
    std::vector<int> GetKeyList() const;

    // Writes the pending e-mail of the situation to history, drops it and reloads the threads.
    // Without a pending e-mail it logs an error and changes nothing.
    void OnFinish(int situationId);

    const std::vector<Entry>& EmailExeList() const { return m_emailExeList; }

private:
    void writeToDatabase(const EmailExecutionObj& exeObj);

    std::vector<Entry> m_emailExeList;
};
