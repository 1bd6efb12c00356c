#pragma once
#include "host/Math.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "shell/Utility.h"

namespace host {
class Component;
class Image;
class Label;
class RectTransform;
}  // namespace host
class AppController;
class AppInfo;
class ViewController;

// The app window: one app's screen under a title bar, sliding up from below. A plain record held
// by the ViewController; its transitions run as routines on that controller, so a window that is
// switched off and on again never ends its own movement.
class AppPanelView {
public:
    host::RectTransform* AppWindow = nullptr;
    host::RectTransform* AppWindowDown = nullptr;  // where the window sits when fully down
    host::Label* Title = nullptr;
    host::Image* Icon = nullptr;
    host::RectTransform* AppContentPanel = nullptr;  // parent of every app's RootUI
    float m_lerpSpeed = 10.f;
    float m_lerpThreshold = 0.997f;

    host::Vec3 m_appWindowTargetPos;               // the open position, recorded at start
    host::RoutineHandle m_appPanelShowTransition;  // opening or closing; one handle for both

    // The controller whose routines carry the transitions; bound when it is created.
    void Bind(ViewController* owner) { m_owner = owner; }
    void OnStart();

    void SetInAppPanel(host::RectTransform* rootUI);
    void ShowAppContent(Utility::App app);
    void HideAppContent();
    void SetAppContentInfo(const AppInfo& info);
    void SetAppContentTitle(const std::string& title);

    void hidePreApp();
    void hideAllApps();
    void preShowApp();
    void onShowApp(float progress);
    void postShowApp();

private:
    host::Routine Opening();
    host::Routine Closing();
    AppController* Current() const;
    void SetCurrent(AppController* controller);
    void SetWindowActive(bool active);
    host::Vec3 DownPos() const;
    void SetWindowPos(host::Vec3 pos);

    ViewController* m_owner = nullptr;
};
