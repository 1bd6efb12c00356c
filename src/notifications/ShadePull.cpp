#include "notifications/ShadePull.h"

#include "host/Instance.h"
#include "notifications/NotificationShade.h"

void ShadePull::OnEndDrag(host::PointerEventData& e) {
    // y grows upward: a pull down makes it smaller.
    if (e.pressPosition.y - e.position.y < pullDistance) return;
    if (auto* shade = host::Find<NotificationShade>()) shade->Open();
}
