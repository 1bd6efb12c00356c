#pragma once
#include <string>

#include "host/Component.h"

namespace host {
class Label;
}

// Gives the two reply buttons one font size: the size at which the longer reply still fits, so a
// short reply does not look louder than a long one.
class ChoiceFontMatch : public host::Component {
public:
    host::Label* labels[2] = {};

protected:
    void Update() override;

private:
    float m_largest = 0;  // the labels' own upper size, taken at the first frame
    std::string m_texts[2];
    float m_width = -1, m_height = -1;
    float m_scale = 1;  // the player's text size it last fitted for
};
