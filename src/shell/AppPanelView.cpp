/*
 * Moves the app window between its down and open positions and keeps the controllers' shown state
 * in step with it. Opening an app hides the previous one, records the new controller as the
 * owner's current one, fills the title bar and starts the Opening routine; Closing undoes this and
 * forgets the current controller only once the window is down. Both routines run on the owning
 * ViewController and share one handle, so starting either first stops the other. Without an owner
 * there is no current app and no transition.
 */
#include "shell/AppPanelView.h"

#include <algorithm>

#include "host/Object.h"
#include "host/Time.h"
#include "host/ui/RectTransform.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "shell/ReadAloud.h"
#include "shell/Reading.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"

namespace {

// Covers a share of the remaining distance, so movement slows toward the end and normally never
// lands exactly on 1; hence the threshold in the callers. At speed 10 and 1/60 s a frame covers a
// sixth, passing 0.997 after about 32 frames. The clamp keeps a long frame from overshooting.
float Step(float p, float speed) { return host::Lerp(p, 1.f, host::Clamp01(speed * host::Time::deltaTime)); }

void SetShown(host::RectTransform* rect, bool shown) {
    if (rect) rect->gameObject()->SetActive(shown);
}

}  // namespace

void AppPanelView::OnStart() {
    if (AppWindow) m_appWindowTargetPos = AppWindow->position();
}

// Null without an owner as well as when no app is current, so callers check only the result.
AppController* AppPanelView::Current() const {
    return m_owner ? m_owner->m_currentAppController.Get() : nullptr;
}

void AppPanelView::SetCurrent(AppController* controller) {
    if (m_owner) m_owner->m_currentAppController = controller;
}

void AppPanelView::SetWindowActive(bool active) { SetShown(AppWindow, active); }

// Without a marker the open position stands in, so the window opens and closes in place.
host::Vec3 AppPanelView::DownPos() const {
    return AppWindowDown ? AppWindowDown->position() : m_appWindowTargetPos;
}

void AppPanelView::SetWindowPos(host::Vec3 pos) {
    if (AppWindow) AppWindow->SetPosition(pos);
}

void AppPanelView::SetInAppPanel(host::RectTransform* rootUI) {
    SetWindowActive(false);
    if (!rootUI || !AppContentPanel) return;
    // Parent first: anchors 0 to 1 with no size delta make the screen fill whatever panel it sits
    // in. It stays hidden until its app is shown.
    rootUI->gameObject()->SetParent(AppContentPanel->gameObject());
    rootUI->SetAnchors({0, 0}, {1, 1});
    rootUI->SetAnchoredPosition({0, 0});
    rootUI->SetSizeDelta({0, 0});
    rootUI->SetLocalScale({1, 1, 1});
    SetShown(rootUI, false);
}

void AppPanelView::ShowAppContent(Utility::App app) {
    // Runs before the lookup, so when the app has no controller or screen the previous one is
    // already gone and no app is current.
    hidePreApp();
    AppController* next = Utility::GetAppController(app);
    if (!next || !next->RootUI) return;
    SetCurrent(next);
    if (next->AppInfo) SetAppContentInfo(*next->AppInfo);
    SetShown(next->RootUI, true);
    SetWindowActive(true);
    if (!m_owner) return;
    m_owner->StopRoutine(m_appPanelShowTransition);
    m_appPanelShowTransition = m_owner->StartRoutine(Opening());
}

void AppPanelView::HideAppContent() {
    if (!m_owner) return;
    m_owner->StopRoutine(m_appPanelShowTransition);
    m_appPanelShowTransition = m_owner->StartRoutine(Closing());
}

void AppPanelView::SetAppContentInfo(const AppInfo& info) {
    SetAppContentTitle(info.AppName);
    ShellArt::SetPicture(Icon, info.AppIcon);
}

void AppPanelView::SetAppContentTitle(const std::string& title) { ShellArt::SetText(Title, title); }

// Also finishes an app whose closing was cut short: Closing leaves it current until its end, so
// its OnHide still runs here. The controller is forgotten last and is therefore still current
// during OnHide.
void AppPanelView::hidePreApp() {
    AppController* current = Current();
    if (!current) return;
    SetShown(current->RootUI, false);
    current->SetIsShow(false);
    current->SetIsShowBeforeTransition(false);
    current->ForgetPendingItem();
    current->OnHide();
    SetCurrent(nullptr);
}

// Covers controllers that were never shown too, and leaves the recorded current controller as it
// is.
void AppPanelView::hideAllApps() {
    for (AppController* controller : Utility::GetAppControllers()) {
        SetShown(controller->RootUI, false);
        controller->SetIsShow(false);
        controller->SetIsShowBeforeTransition(false);
        controller->OnHide();
    }
}

void AppPanelView::preShowApp() { SetWindowPos(DownPos()); }

void AppPanelView::onShowApp(float progress) {
    SetWindowPos(host::Vec3::Lerp(DownPos(), m_appWindowTargetPos, progress));
    // Switching the window off and on at every step ends whatever routines run under it; the
    // apps rely on this to restart their own animations once the window is in place.
    SetWindowActive(false);
    SetWindowActive(true);
}

void AppPanelView::postShowApp() { SetWindowPos(m_appWindowTargetPos); }

host::Routine AppPanelView::Opening() {
    float p = 0;
    preShowApp();
    if (AppController* current = Current()) {
        // The app is told before its flag is set and before the window moves; OnShow waits until
        // the window is in place.
        current->OnShowBeforeTransition();
        current->SetIsShowBeforeTransition(true);
    }
    // Read once, so a changed setting can't switch between fading and sliding halfway through.
    const bool fade = Reading::ReduceMotion();
    while (true) {
        if (fade) {
            // In place at once, fading in; the window is switched off and on as a slide does.
            p = std::min(1.f, p + host::Time::deltaTime / Reading::kFadeSeconds);
            onShowApp(1);
            Reading::SetAlpha(AppWindow ? AppWindow->gameObject() : nullptr, p);
            if (p >= 1) break;
        } else {
            p = Step(p, m_lerpSpeed);
            onShowApp(p);
            if (p > m_lerpThreshold) break;
        }
        co_await host::NextFrame();
    }
    // Closes the small gap left when the slide stops at the threshold.
    postShowApp();
    // Looked up again, since the current app may have changed while the routine waited between
    // frames.
    if (AppController* current = Current()) {
        current->SetIsShow(true);
        if (current->AppInfo) ReadAloud::Notice(current->AppInfo->AppName);
        current->OnShow();
        current->ShowPendingItem();
    }
}

host::Routine AppPanelView::Closing() {
    float p = 0;
    // Starts from the open position even when an unfinished opening was interrupted.
    SetWindowPos(m_appWindowTargetPos);
    if (AppController* current = Current()) {
        current->SetIsShowBeforeTransition(false);
        current->SetIsShow(false);
        current->ForgetPendingItem();
    }
    const bool fade = Reading::ReduceMotion();
    while (true) {
        if (fade) {
            p = std::min(1.f, p + host::Time::deltaTime / Reading::kFadeSeconds);
            Reading::SetAlpha(AppWindow ? AppWindow->gameObject() : nullptr, 1 - p);
            if (p >= 1) break;
        } else {
            p = Step(p, m_lerpSpeed);
            SetWindowPos(host::Vec3::Lerp(m_appWindowTargetPos, DownPos(), p));
            if (p > m_lerpThreshold) break;
        }
        co_await host::NextFrame();
    }
    SetWindowPos(DownPos());
    // Restores full opacity after a fade; a later slide doesn't touch the alpha and would
    // otherwise move an invisible window.
    Reading::SetAlpha(AppWindow ? AppWindow->gameObject() : nullptr, 1);
    // A window left open with no app (an opening that found no controller) just goes down.
    if (AppController* current = Current()) {
        SetShown(current->RootUI, false);
        current->OnHide();
        SetCurrent(nullptr);
    }
    SetWindowActive(false);
}
