#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class Label;
}

// One e-mail block of an open thread.
class EmailContentControl : public host::Component {
public:
    // Set in the block template.
    host::Label* FromWhom = nullptr;
    host::Label* ToWhom = nullptr;
    host::Label* When = nullptr;  // the e-mail's story date; optional, hidden without one
    host::Label* Content = nullptr;
    // The sender line's colour for the correspondent and for the player's own e-mails.
    host::Color SenderColour = host::Color::Black();
    host::Color PlayerColour = host::Color::Black();

    // `sender` is the correspondent, whoever wrote this e-mail; `when` its story date, if any.
    void SetInfo(const std::string& sender, bool isPlayerSending, const std::string& content,
                 const std::string& when = {});
};
