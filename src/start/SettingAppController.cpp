#include "start/SettingAppController.h"

#include <stdexcept>

#include "host/Instance.h"
#include "shell/ViewController.h"
#include "start/SettingViewController.h"

void SettingAppController::Awake() {
    host::SingleInstance<SettingAppController, AppController>::Awake();
    Join();
}

void SettingAppController::Start() {
    AppController::Start();
    // A scene built before the story's finds the ending and the banners here.
    Join();
}

void SettingAppController::OnDestroy() {
    if (EndingManager* ending = m_ending.Get()) ending->OnEnded.RemoveListener(m_endedHeard);
    if (NotificationController* banners = m_banners.Get())
        banners->OnSummaryAsked.RemoveListener(m_summaryHeard);
    m_ending = {};
    m_banners = {};
    host::SingleInstance<SettingAppController, AppController>::OnDestroy();
}

void SettingAppController::Join() {
    EndingManager* ending = host::Find<EndingManager>();
    if (ending && !m_ending.Get()) {
        m_ending = host::Ref<EndingManager>(ending);
        m_endedHeard = ending->OnEnded.AddListener([this](bool good) { EndGame(good); });
    }
    NotificationController* banners = host::Find<NotificationController>();
    if (banners && !m_banners.Get()) {
        m_banners = host::Ref<NotificationController>(banners);
        m_summaryHeard = banners->OnSummaryAsked.AddListener([this] { OpenSummary(); });
    }
}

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
