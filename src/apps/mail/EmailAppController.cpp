/*
 * Connects the shell's calls to the mail app's parts: an arriving node goes into the pending table
 * and then to the views, history rows go to the data manager, and show, hide and item requests go
 * on to the views. ExecuteAppExecution needs both the table and the views to be set.
 */
#include "apps/mail/EmailAppController.h"

#include <charconv>
#include <string>
#include <typeinfo>

#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailDataManager.h"
#include "apps/mail/EmailExecutionManager.h"
#include "apps/mail/EmailViewController.h"
#include "database/AppDataManager.h"

void EmailAppController::Init() {
    RequestLatestEmails();
    if (EmailViewController) EmailViewController->OnInit();
}

void EmailAppController::ExecuteAppExecution(const std::shared_ptr<AppExecution>& scriptable) {
    auto node = std::dynamic_pointer_cast<EmailExecutionObj>(scriptable);
    if (!node) throw std::bad_cast();
    // The table comes first because EmailContentView looks the pending e-mail up there when it
    // draws.
    EmailExeManager->AddExeObj(node);
    EmailViewController->OnExecute(node);
}

void EmailAppController::OnShowBeforeTransition() {
    if (EmailViewController) EmailViewController->OnShowBeforeTransition();
}

void EmailAppController::OnHide() {
    if (EmailViewController) EmailViewController->OnHide();
}

bool EmailAppController::ShowsItem(const std::string& situationId) const {
    if (!IsShow() || !EmailViewController || !EmailViewController->EmailContentView) return false;
    if (EmailViewController->CurrentPage() != EmailViewController::Page::Content) return false;
    // Compared as text, so thread 7 matches "7" but not "07".
    return std::to_string(EmailViewController->EmailContentView->CurrentSituationId()) == situationId;
}

int EmailAppController::UnreadCount() const {
    return EmailExeManager ? int(EmailExeManager->GetKeyList().size()) : 0;
}

void EmailAppController::OnShowItem(const std::string& situationId) {
    int id = 0;
    const char* end = situationId.data() + situationId.size();
    auto [stop, error] = std::from_chars(situationId.data(), end, id);
    // The whole string must be a number that fits an int: "12" opens thread 12, while "", "12a" or
    // an overflowing value opens nothing.
    if (error != std::errc() || stop != end || !EmailViewController) return;
    EmailViewController->ShowThread(id);
}

void EmailAppController::RequestLatestEmails() {
    if (!EmailDataManager) return;
    auto rows = AppDataManager::RequestData(AppDataManager::Protocol::EMAIL_GET_LATEST, {});
    if (!rows) return;
    EmailDataManager->AcquiredLatestEmail(AppDataManager::Cast<EmailDataDesc>(*rows));
}
