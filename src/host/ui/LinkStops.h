#pragma once
#include <functional>
#include <string>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

// Puts a small invisible button over each link of the label beside it, so that the keyboard
// (and a screen reader) stops on links as on any control; a tap or Enter there opens the link.
class LinkStops : public Component {
public:
    std::function<void(const std::string& id)> onOpen;

protected:
    void Update() override;

private:
    std::string m_text;  // the text the stops were made for
    Vec2 m_size;
};

}  // namespace host
