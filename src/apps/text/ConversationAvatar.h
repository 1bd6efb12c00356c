#pragma once
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class Image;
class Label;
}  // namespace host
class InitialControl;

// The avatar in the conversation's title bar: follows the title's name with the same initials
// and colour as the contact's row.
class ConversationAvatar : public host::Component {
public:
    host::Label* title = nullptr;
    host::Image* disc = nullptr;
    ::InitialControl* initials = nullptr;
    std::vector<host::Color> colors;

protected:
    void Update() override;

private:
    std::string m_shown;
    bool m_first = true;
};
