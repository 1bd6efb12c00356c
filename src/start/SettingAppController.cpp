#include "start/SettingAppController.h"

#include <stdexcept>

#include "host/Instance.h"
#include "shell/ViewController.h"
#include "start/SettingViewController.h"

void SettingAppController::ExecuteAppExecution(const std::shared_ptr<AppExecution>&) {
    throw std::logic_error("SettingAppController::ExecuteAppExecution is not implemented");
}

void SettingAppController::Init() {
    if (ViewController) ViewController->OnInit();
}

void SettingAppController::OnShowBeforeTransition() {
    if (ViewController) ViewController->OnShowBeforeTransition();
}

void SettingAppController::EndGame(bool goodEnding) {
    if (ViewController) ViewController->GameEnd(goodEnding);
    if (!OpenEndingAtEnd) return;
    OpenEndingAtEnd = false;
    // Once the ending's banner is up, so that reading the page takes it down as a tap would.
    Invoke(
        [this] {
            OpenSummary();
            if (auto* window = host::Find<::ViewController>()) window->OpenApp(Utility::Setting);
        },
        0);
}

bool SettingAppController::ShowsItem(const std::string&) const {
    return IsShow() && ViewController && ViewController->EndingShown();
}

void SettingAppController::OpenSummary() {
    if (!ViewController) return;
    // An app already open gets no opening that would turn to the log, so turn to it now.
    if (IsShowBeforeTransition())
        ViewController->OpenPage("GameLog");
    else
        ViewController->NeedToOpenGameLog = true;
}
