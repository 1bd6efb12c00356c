#include "notifications/BannerPeek.h"

#include <algorithm>
#include <cmath>

#include "host/Instance.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/ui/Label.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/AppInfo.h"
#include "shell/Utility.h"
#include "shell/ViewController.h"

void BannerPeek::Start() {
    if (!container) container = transform();
    m_signature = Signature();
    Place(false);
}

float BannerPeek::HeightFor(int cards) const {
    return float(cards) * cardHeight + float(std::max(0, cards - 1)) * spacing + shadowRoom;
}

// What the player would see change: which banners there are, in which order.
std::string BannerPeek::Signature() const {
    std::string s;
    NotificationController* banners = host::Find<NotificationController>();
    if (!banners) return s;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (!view->Dismissed()) s += std::to_string(int(view->Id().app)) + ":" + view->Id().id + "\n";
    return s;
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
    if (show && moreText) moreText->SetText("+" + std::to_string(folded) + " more  ·  " + apps);
}

void BannerPeek::Update() {
    if (!container) return;
    const ViewController* window = host::Find<ViewController>();
    const bool appOpen = window && window->CurrentAppController();
    std::string now = Signature();
    if (now != m_signature) {
        m_signature = now;
        m_lastChange = host::Time::time;
    }
    if (appOpen != m_appPose) {
        Place(appOpen);
        // Into an app the stack comes tucked away unless something has just arrived.
        m_shown = !appOpen || host::Time::time - m_lastChange < visibleSeconds ? 1.f : 0.f;
    }
    Fold(appOpen ? appCards : homeCards);

    const bool fresh = host::Time::time - m_lastChange < visibleSeconds;
    const float target = (!appOpen || fresh || m_signature.empty()) ? 1.f : 0.f;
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
