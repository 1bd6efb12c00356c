#pragma once
#include "host/Component.h"

namespace host {
class Object;
}

// Shows a quiet hint while a list has no rows, so an empty page reads as "nothing yet" rather
// than as something that failed to load. The hint may sit inside the list; it is no row.
class EmptyListHint : public host::Component {
public:
    host::Object* list = nullptr;
    host::Object* hint = nullptr;
    host::Object* whenRows = nullptr;  // optional, in the list too: shown instead once rows come

protected:
    void Update() override;
};
