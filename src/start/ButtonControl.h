#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class Button;
class Label;
}  // namespace host

// One profile button of the start page: the profile's name in its colour; a tap shows that
// profile in the information panel.
class ButtonControl : public host::Component {
public:
    int ProfileId = 0;
    // The name's colour is darkened where needed to read at this contrast on the button's face.
    host::Color face = host::Color::White();
    float minContrast = 0;

    host::Button* Button() const;
    // The first text label among the children.
    host::Label* Text() const;

    void SetContent(int profileId, host::Color fontColor, const std::string& buttonName);
    void OnClick();
};
