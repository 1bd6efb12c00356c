#pragma once
#include "host/Component.h"

// Debug keys for the game clock: 1 real time, 2 fast, 3 twice as fast.
class GameSpeed : public host::Component {
public:
    float gameSpeed = 5;

protected:
    void Update() override;
};
