#pragma once
#include <string>

#include "host/Component.h"
#include "host/input/EventSystem.h"

// Opens the link the player taps in a rich-text label (only web and mail addresses open).
class TextLinkClick : public host::Component, public host::IPointerClickHandler {
public:
    void OnPointerClick(host::PointerEventData& e) override;
    // What a tap on a link does; the keyboard's link stops do it too.
    static void Open(const std::string& id);
};
