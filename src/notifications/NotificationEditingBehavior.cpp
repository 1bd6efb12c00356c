/*
 * Publishes the assigned controller whenever the component is enabled and, on request, destroys
 * every child of its container, whether or not it is a banner. Without a controller neither does
 * anything.
 */
#include "notifications/NotificationEditingBehavior.h"

#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"

void NotificationEditingBehavior::OnEnable() {
    if (m_notificationController) m_notificationController->Publish();
}

void NotificationEditingBehavior::ClearNotificationSpace() {
    if (!m_notificationController || !m_notificationController->NotificationContainer()) return;
    for (host::Object* child : m_notificationController->NotificationContainer()->gameObject()->Children())
        host::DestroyImmediate(child);
}
