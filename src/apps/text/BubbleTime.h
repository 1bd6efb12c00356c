#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"

// A bubble's story time beside it: out of sight until the bubble is tapped (again hides it), as
// messengers do, yet always part of what a reader hears for the bubble.
class BubbleTime : public host::Component {
public:
    host::Color colour;  // when shown

    void Set(const std::string& words);
    void Toggle();
    bool shown() const { return m_shown; }

private:
    bool m_shown = false;
};
