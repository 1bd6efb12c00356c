#pragma once
#include "host/Component.h"

namespace host {
class Object;
}

// Shows a quiet hint while a list has no rows, so an empty page reads as "nothing yet" rather
// than as something that failed to load.
class EmptyListHint : public host::Component {
public:
    host::Object* list = nullptr;
    host::Object* hint = nullptr;

protected:
    void Update() override;
};
