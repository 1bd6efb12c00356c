/*
 * Each frame compares the current banners with the last ones seen, picks a target of 1 (in place)
 * or 0 (tucked away) and eases the container towards it.
 */
#include "shell/BannerPeek.h"

#include <algorithm>
#include <cmath>

#include "host/Time.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/ViewController.h"

void BannerPeek::Start() {
    if (!container) container = transform();
    m_restY = container->anchoredPosition().y;
    // Banners present at the start do not count as a change.
    m_signature = Signature();
}

// What the player would see change: which banners there are, in which order.
std::string BannerPeek::Signature() const {
    std::string s;
    if (!NotificationController::Instance) return s;
    for (NotificationView* view : NotificationController::Instance->GetNotificationViewList())
        s += std::to_string(int(view->Id().app)) + ":" + view->Id().id + "\n";
    return s;
}

void BannerPeek::Update() {
    if (!container) return;
    std::string now = Signature();
    if (now != m_signature) {
        m_signature = now;
        m_lastChange = host::Time::time;
    }
    bool appOpen = ViewController::Instance && ViewController::Instance->CurrentAppController();
    bool fresh = host::Time::time - m_lastChange < visibleSeconds;
    // An empty stack returns to its place, ready for the next arrival.
    float target = (!appOpen || fresh || m_signature.empty()) ? 1.f : 0.f;
    if (m_shown == target) return;

    float step = std::min(1.f, speed * host::Time::deltaTime);
    m_shown += (target - m_shown) * step;
    // Snapping within 0.003 of the target lets the equality check above end the movement.
    if (std::abs(target - m_shown) < 1 - threshold) m_shown = target;
    // Tucked away, the stack's whole rectangle sits above the top of the screen.
    float lift = container->rect().height + 400;
    // For a height of 200 the full lift is 600, so at m_shown 0.5 the stack sits 300 above its
    // rest position.
    container->SetAnchoredPosition({container->anchoredPosition().x, m_restY + (1 - m_shown) * lift});
}
