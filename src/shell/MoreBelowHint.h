#pragma once
#include "host/Component.h"

namespace host {
class Object;
class ScrollRect;
}  // namespace host

// Shows `hint` while a scroll view holds more than it shows below its visible part.
class MoreBelowHint : public host::Component {
public:
    host::ScrollRect* scroll = nullptr;
    host::Object* hint = nullptr;

protected:
    void Update() override;
};
