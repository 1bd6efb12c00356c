#pragma once
#include "host/Component.h"

namespace host {

// Marks a button as the way back from where it sits (a back arrow, a Cancel, a close cross).
// Escape taps the one a finger could reach that lies deepest in the tree: the innermost page
// goes back first, the window that holds it last.
class BackControl : public Component {};

// Marks a dimming layer that dismisses its sheet when tapped: a finger may tap it, but it is not
// a control the keyboard stops on (Escape or the sheet's own buttons do the same).
class Backdrop : public Component {};

// Marks a sheet or dialog that holds the keyboard while it is open: the ring stays among its
// controls until it closes, as a finger is kept to it by the dimming around it.
class Modal : public Component {};

}  // namespace host
