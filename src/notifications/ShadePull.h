#pragma once
#include "host/Component.h"
#include "host/input/EventSystem.h"

// On the status bar: a pull downward opens the notification shade, as on a phone.
class ShadePull : public host::Component,
                  public host::IBeginDragHandler,
                  public host::IDragHandler,
                  public host::IEndDragHandler {
public:
    float pullDistance = 160;  // canvas units downward

    void OnBeginDrag(host::PointerEventData&) override {}
    void OnDrag(host::PointerEventData&) override {}
    void OnEndDrag(host::PointerEventData& e) override;
};
