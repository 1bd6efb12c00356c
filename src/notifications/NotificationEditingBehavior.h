#pragma once
#include "host/Component.h"

class NotificationController;

// An authoring aid for building banner templates: publishes its controller while active and
// clears the banner space in one go.
class NotificationEditingBehavior : public host::Component {
public:
    NotificationController* m_notificationController = nullptr;

    // Destroys every banner in the controller's container at once.
    void ClearNotificationSpace();

protected:
    void OnEnable() override;
};
