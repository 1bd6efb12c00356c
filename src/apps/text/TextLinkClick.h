#pragma once
#include "host/Component.h"
#include "host/input/EventSystem.h"

// Opens the link the player taps in a rich-text label (only web and mail addresses open).
class TextLinkClick : public host::Component, public host::IPointerClickHandler {
public:
    void OnPointerClick(host::PointerEventData& e) override;
};
