#include "notifications/NotificationViewInfo.h"

#include "host/Object.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"

float NotificationViewInfo::aspectRatio() const {
    host::Rect r = transform()->rect();
    // A rectangle not yet laid out can have no width, and 0 avoids the division.
    return r.width > 0 ? r.height / r.width : 0.f;
}

void NotificationViewInfo::SetRectAspectRatio(float value) {
    host::RectTransform* rt = transform();
    const float height = rt->rect().width * value;
    rt->SetHeight(height);
    // Only a change is drawn again: a transition held by a stopped clock sets the same height
    // every frame, and an unchanged screen must not be redrawn.
    if (m_layoutElement && m_layoutElement->minHeight != height) {
        m_layoutElement->minHeight = height;
        host::Invalidate();
    }
    gameObject()->SetActive(true);
}

void NotificationViewInfo::SetAspectRatio(float value) {
    m_aspectRatio = value;
    UpdateAspectRatio();
}

void NotificationViewInfo::UpdateAspectRatio() {
    if (!Persistent)
        SetRectAspectRatio(m_aspectRatio);
    else
        m_aspectRatio = aspectRatio();
}
