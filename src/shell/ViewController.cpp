/*
 * Forwards requests to open, fill, title and close the app window to m_appPanelView, which does
 * the window work. Awake binds the panel to this controller, and Start then runs the panel's own
 * start.
 */
#include "shell/ViewController.h"

#include "host/Log.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "shell/ShellArt.h"

void ViewController::Awake() {
    SingleInstance::Awake();
    m_appPanelView.Bind(this);
}

void ViewController::Start() { m_appPanelView.OnStart(); }

void ViewController::ClickApp(const AppInfo& appInfo) {
    AppController* current = CurrentAppController();
    // A request for the app that is already current ends here, before the panel is touched. A
    // current app whose AppInfo is null never matches, so the request goes through.
    if (current && current->AppInfo && current->AppInfo->App == appInfo.App) return;
    m_appPanelView.ShowAppContent(appInfo.App);
    host::Log::Info("App Clicked: " + appInfo.AppName);
}

void ViewController::OpenApp(Utility::App app) {
    AppController* current = CurrentAppController();
    if (current && current->AppInfo && current->AppInfo->App == app) return;
    m_appPanelView.ShowAppContent(app);
}

void ViewController::InitAppScene(Utility::App app) {
    if (AppController* controller = Utility::GetAppController(app))
        m_appPanelView.SetInAppPanel(controller->RootUI);
}

void ViewController::SetAppContentTitle(const std::string& title) {
    m_appPanelView.SetAppContentTitle(title);
}

void ViewController::CloseAppWindow() {
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    m_appPanelView.HideAppContent();
}
