#include "notifications/BannerPeek.h"

#include <algorithm>
#include <cmath>

#include "host/Instance.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "shell/Utility.h"
#include "shell/ViewController.h"

void BannerPeek::Start() {
    if (!container) container = transform();
    bool any = false;
    m_newestSeen = NewestInSight(any);
    Place(false);
}

float BannerPeek::HeightFor(int cards) const {
    return float(cards) * cardHeight + float(std::max(0, cards - 1)) * spacing + shadowRoom;
}

std::uint64_t BannerPeek::NewestInSight(bool& any) const {
    std::uint64_t newest = 0;
    any = false;
    NotificationController* banners = host::Find<NotificationController>();
    if (!banners) return newest;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (!view->Dismissed() && !view->willBeDestroyed) {
            any = true;
            newest = std::max(newest, view->Serial());
        }
    return newest;
}

// The pose for the home screen or for an open app, taken at once: the stack never travels across
// the screen, and having moved, its banners wait out their quiet time before they take taps.
void BannerPeek::Place(bool appOpen) {
    m_appPose = appOpen;
    const float scale = appOpen ? appScale : 1.f;
    container->SetLocalScale({scale, scale, 1});
    container->SetHeight(HeightFor(appOpen ? appCards : homeCards));
    container->SetAnchoredPosition({container->anchoredPosition().x, -(appOpen ? appTop : homeTop)});
    if (more)
        more->transform()->SetAnchoredPosition(
            {more->transform()->anchoredPosition().x, -(homeTop + HeightFor(homeCards))});
}

// The banners past the first `cards` in the stack (swiped ones take no place) fold into one card
// that says how many and from which apps.
void BannerPeek::Fold(int cards) {
    int slot = 0, folded = 0;
    std::string apps;
    for (host::Object* child : container->gameObject()->Children()) {
        auto* view = child->GetComponent<NotificationView>();
        if (!view || child->isDestroyed() || !child->activeSelf() || view->Dismissed()) continue;
        if (slot++ < cards) continue;
        ++folded;
        const AppInfo* info = Utility::GetAppInfo(view->Id().app);
        const std::string name = info ? info->AppName : std::string(Utility::AppName(view->Id().app));
        if (apps.find(name) == std::string::npos) apps += (apps.empty() ? "" : ", ") + name;
    }
    m_folded = folded;
    if (!more) return;
    const bool show = folded > 0 && !m_appPose;
    if (more->activeSelf() != show) more->SetActive(show);
    if (show && moreText)
        moreText->SetText(host::FillIn(N_("+{n} more  ·  {apps}", "+{n} more  ·  {apps}", folded),
                                       {{"n", std::to_string(folded)}, {"apps", apps}}));
}

void BannerPeek::Update() {
    if (!container) return;
    const ViewController* window = host::Find<ViewController>();
    const AppController* app = window ? window->CurrentAppController() : nullptr;
    const bool appOpen = app != nullptr;
    bool any = false;
    const std::uint64_t newest = NewestInSight(any);
    if (newest > m_newestSeen) {
        m_newestSeen = newest;
        m_lastArrival = host::Time::time;
    }
    if (appOpen != m_appPose) {
        Place(appOpen);
        // Into an app the stack comes tucked away: what was there, the banner just tapped
        // included, has been seen; only later arrivals peek in.
        m_shown = appOpen ? 0.f : 1.f;
        if (appOpen) m_lastArrival = -visibleSeconds;
    }
    Fold(appOpen ? appCards : homeCards);

    // Nothing floats over a window that is still sliding.
    const bool sliding = app && !app->IsShow();
    const bool fresh = host::Time::time - m_lastArrival < visibleSeconds;
    const float target = sliding ? 0.f : (!appOpen || fresh || !any) ? 1.f : 0.f;
    if (sliding) m_shown = 0;
    if (m_shown != target) {
        const float step = std::min(1.f, speed * host::Time::deltaTime);
        m_shown += (target - m_shown) * step;
        if (std::abs(target - m_shown) < 1 - threshold) m_shown = target;
    }
    // Tucked away, the stack's whole rectangle sits above the top of the screen.
    const float rest = -(appOpen ? appTop : homeTop);
    const float lift = appOpen ? container->rect().height + appTop + 200 : 0;
    const float y = rest + (1 - m_shown) * lift;
    if (container->anchoredPosition().y != y)
        container->SetAnchoredPosition({container->anchoredPosition().x, y});
}
