#pragma once
#include "host/Component.h"

namespace host {

// Marks a stack whose children arrive over time, newest on top (the home screen's banners): the
// keyboard reaches them before anything else on the screen, the newest first.
class NewestFirst : public Component {};

}  // namespace host
