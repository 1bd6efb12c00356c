#pragma once
#include <string>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Ref.h"
#include "shell/AppPanelView.h"
#include "shell/Utility.h"

class AppController;
class AppInfo;

// Opens and closes the app window for icons, banners and widgets. Scroll routines of the whole
// phone run here too, so they survive the window being switched off and on while it slides.
class ViewController : public host::SingleInstance<ViewController> {
public:
    AppPanelView m_appPanelView;

    // The app the window shows or is closing; set by the window only.
    AppController* CurrentAppController() const { return m_currentAppController.Get(); }

    void ClickApp(const AppInfo& appInfo);
    void OpenApp(Utility::App app);
    void InitAppScene(Utility::App app);
    void SetAppContentTitle(const std::string& title);
    void CloseAppWindow();

protected:
    void Awake() override;
    void Start() override;

private:
    friend class AppPanelView;
    host::Ref<AppController> m_currentAppController;
};
