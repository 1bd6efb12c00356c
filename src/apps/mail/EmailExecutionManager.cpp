/*
 * Holds e-mails from arrival until they are finished, then turns each into history. AddExeObj
 * appends an entry under its situation id, and the lookups scan the list for that id. OnFinish
 * takes the entry out again: it writes the history row and the transcript entry, drops the pending
 * entry and asks the app to reload its threads. The list is the only state here, and its order is
 * the order of arrival.
 */
#include "apps/mail/EmailExecutionManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "apps/mail/EmailAppController.h"
#include "database/AppDataManager.h"
#include "database/EmailDataDesc.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "shell/Transcript.h"

void EmailExecutionManager::AddExeObj(const std::shared_ptr<EmailExecutionObj>& exeObj) {
    // Null nodes are refused here, so a null from GetEmailExe can only mean that nothing is
    // pending.
    if (!exeObj) throw std::invalid_argument("EmailExecutionManager: no e-mail to add");
    if (GetEmailExe(exeObj->Situation_Id))
        throw std::invalid_argument("EmailExecutionManager: situation " +
                                    std::to_string(exeObj->Situation_Id) + " already has a pending e-mail");
    m_emailExeList.emplace_back(exeObj->Situation_Id, exeObj);
}

bool EmailExecutionManager::TryGetEmailExe(int situationId,
                                           std::shared_ptr<EmailExecutionObj>& emailExe) const {
    emailExe = GetEmailExe(situationId);
    return emailExe != nullptr;
}

std::shared_ptr<EmailExecutionObj> EmailExecutionManager::GetEmailExe(int situationId) const {
    for (const auto& [id, exe] : m_emailExeList)
        if (id == situationId) return exe;
    return nullptr;
}

std::vector<int> EmailExecutionManager::GetKeyList() const {
    std::vector<int> keys;
    keys.reserve(m_emailExeList.size());
    for (const auto& entry : m_emailExeList) keys.push_back(entry.first);
    return keys;
}

void EmailExecutionManager::OnFinish(int situationId) {
    auto it = std::find_if(m_emailExeList.begin(), m_emailExeList.end(),
                           [&](const Entry& e) { return e.first == situationId; });
    if (it == m_emailExeList.end()) {
        host::Log::Error("EmailExecutionManager: nothing pending to finish in situation " +
                         std::to_string(situationId));
        return;
    }
    // Keep the node alive past the erase; the write below still reads it.
    const std::shared_ptr<EmailExecutionObj> exe = it->second;
    writeToDatabase(*exe);
    Transcript::Write("email",
                      {{"from", exe->WithWho}, {"subject", exe->Subject}, {"player", exe->IsPlayerTalking}});
    // Erased before the reload is requested, because an id still in this list is drawn as unread
    // and hides its history thread in the inbox. From here on AddExeObj accepts the situation
    // again.
    m_emailExeList.erase(it);
    if (EmailAppController* app = host::Find<EmailAppController>()) app->RequestLatestEmails();
}

void EmailExecutionManager::writeToDatabase(const EmailExecutionObj& exeObj) {
    // The correspondent goes into sender for the player's own e-mails too, so a thread is always
    // named after the person it is with.
    AppDataManager::SetData(
        AppDataManager::Protocol::EMAIL_WRITE_TO_HISTORY,
        {std::make_shared<EmailDataDesc>(-1, exeObj.WithWho, exeObj.IsPlayerTalking, exeObj.Subject,
                                         exeObj.Content, exeObj.Situation_Id)});
}
