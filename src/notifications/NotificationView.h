#pragma once
#include <string>

#include "host/Component.h"
#include "host/Routine.h"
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
class NotificationView : public host::Component {
public:
    using NotificationId = NotificationController::NotificationId;

    NotificationId m_id;  // in a template, the app it belongs to; in a copy, also its identifier
    std::string m_templateId;
    bool willBeDestroyed = false;
    std::string NotificationDataReflection;  // class name of the matching data record

    virtual void ResolveNotificationData(NotificationData& data) = 0;
    virtual void OnClick() {}

    const std::string& TemplateId() const { return m_templateId; }
    const NotificationId& Id() const { return m_id; }
    ::NotificationViewInfo* NotificationViewInfo() const;
    host::Image* Icon() const;
    host::Label* Title() const;
    host::RectTransform* CustomizablePanel() const;
    float Height() const;
    void SetHeight(float ratio);

    // A copy of the app's template `templateId` as the container's last child, or nullptr.
    static NotificationView* CreateNotificationView(const std::string& templateId, const NotificationId& id);

    void OpenNotification();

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

private:
    void SetScale(float s);
    bool m_listening = false;
};
