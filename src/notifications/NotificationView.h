#pragma once
#include <cstdint>
#include <string>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Routine.h"
#include "host/input/EventSystem.h"
#include "notifications/NotificationController.h"

namespace host {
class Image;
class Label;
class RectTransform;
}  // namespace host
class NotificationData;
class NotificationViewInfo;

// Base of the six banner views. A banner is a copy of a template object carrying one subclass,
// a NotificationViewInfo and a button.
class NotificationView : public host::Component,
                         public host::IBeginDragHandler,
                         public host::IDragHandler,
                         public host::IEndDragHandler {
public:
    // A banner that moved takes no tap for this long (real seconds): the finger was aimed at
    // whatever was there before.
    static inline float tapQuietSeconds = 0.3f;
    // A sideways or upward swipe this long (canvas units) puts the banner out of sight.
    static inline float swipeDistance = 240;

    using NotificationId = NotificationController::NotificationId;

    NotificationId m_id;  // in a template, the app it belongs to; in a copy, also its identifier
    std::string m_templateId;
    bool willBeDestroyed = false;
    std::string NotificationDataReflection;  // class name of the matching data record

    virtual void ResolveNotificationData(NotificationData& data) = 0;
    virtual void OnClick() {}

    const std::string& TemplateId() const { return m_templateId; }
    const NotificationId& Id() const { return m_id; }
    // Grows with every banner made: a higher one arrived later.
    std::uint64_t Serial() const { return m_serial; }
    ::NotificationViewInfo* NotificationViewInfo() const;
    host::Image* Icon() const;
    host::Label* Title() const;
    host::RectTransform* CustomizablePanel() const;
    float Height() const;
    void SetHeight(float ratio);

    // A copy of the app's template `templateId` as the container's last child, or nullptr.
    static NotificationView* CreateNotificationView(const std::string& templateId, const NotificationId& id);

    void OpenNotification();

    // Still for a moment and not swiped away: a tap on it counts.
    bool TakesTaps() const;
    // Swiped away by the player: out of the stack and out of sight until its app replaces or
    // hides it. Its life is otherwise the app's, as for any banner.
    bool Dismissed() const { return m_dismissed; }
    void Dismiss();
    // Its conversation, thread or app is what the player has on screen right now.
    bool AboutWhatIsOnScreen() const;
    // "now" under a minute, then "1 min", "2 min" … "1 h" …
    static std::string AgeText(double seconds);

    void OnBeginDrag(host::PointerEventData& e) override;
    void OnDrag(host::PointerEventData& e) override;
    void OnEndDrag(host::PointerEventData& e) override;

    host::Routine ShowTransition(float speed, float threshold);
    host::Routine HideTransition(float speed, float threshold,
                                 std::function<void(NotificationView*)> afterHide,
                                 NotificationView* notificationView);

    // Authoring helpers, used when templates are built.
    void Initialize(Utility::App app, const std::string& templateId,
                    const std::string& notificationIdentifier);
    void SetIcon(const std::string& pictureName);
    void SetTitle(const std::string& title);
    void SetIdentifier(const std::string& identifier) { m_id.id = identifier; }
    std::unique_ptr<NotificationData> CreateDataInstance() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetScale(float s);
    void SetFade(float alpha);
    host::Vec2 SwipeOf(const host::PointerEventData& e) const;
    static inline std::uint64_t s_made = 0;
    std::uint64_t m_serial = 0;
    bool m_listening = false;
    bool m_dismissed = false;
    double m_shownSince = -1;  // real time of its first frame
    double m_movedAt = -1;     // real time it last moved on screen
    host::Rect m_lastRect;
};
