#pragma once
#include "host/Component.h"

namespace host {
class Label;
}

// A contact's initials, taken from the name label: the first letter of each of the first words.
class InitialControl : public host::Component {
public:
    host::Label* m_fullName = nullptr;
    int m_maxCount = 2;                 // 0 to 10
    host::Label* m_initials = nullptr;  // its own label; the one on this object when unset

    void SetInitial();
};
