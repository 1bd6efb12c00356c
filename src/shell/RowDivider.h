#pragma once
#include "host/Component.h"

namespace host {
class Object;
}

// Shows a list row's divider only while another shown row follows it: a line under the last
// row of a list reads as a row missing below.
class RowDivider : public host::Component {
public:
    host::Object* divider = nullptr;

protected:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
