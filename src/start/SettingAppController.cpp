#include "start/SettingAppController.h"

#include <stdexcept>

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
}

void SettingAppController::OpenSummary() {
    if (!ViewController) return;
    // An app already open gets no opening that would turn to the log, so turn to it now.
    if (IsShowBeforeTransition())
        ViewController->OpenPage("GameLog");
    else
        ViewController->NeedToOpenGameLog = true;
}
