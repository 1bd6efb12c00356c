#pragma once
#include "host/Component.h"

namespace host {

// Marks a button as the way back from where it sits (a back arrow, a Cancel, a close cross).
// Escape taps the one a finger could reach that lies deepest in the tree: the innermost page
// goes back first, the window that holds it last.
class BackControl : public Component {};

}  // namespace host
