#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

// Puts a stop over each link of the label beside it, so that the keyboard (and a screen reader)
// stops on links as on any control. A stop takes no taps: Enter taps the link's words, and the
// label's own link handling does what it does for a finger.
class LinkStops : public Component {
protected:
    void Update() override;

private:
    std::string m_text;  // the text the stops were made for
    Vec2 m_size;
};

// The mark of one such stop.
class LinkStop : public Component {};

}  // namespace host
