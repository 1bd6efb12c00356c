#pragma once
#include "host/Component.h"

// Keys that work wherever the player is: V turns reading aloud on and off; a game controller's
// Start opens Settings.
class PlayerKeys : public host::Component {
protected:
    void Update() override;
};
