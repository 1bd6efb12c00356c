#pragma once
#include <string>

#include "host/Component.h"

namespace host {
class Label;
}

// The status bar's time of day: the story's day and hour when it has them, else the player's local time.
class StatusClock : public host::Component {
public:
    host::Label* label = nullptr;
    // Fixed text instead of the clock, for pictures that must not change from run to run.
    std::string frozen;

    static std::string Format(int hour, int minute);

protected:
    void Update() override;
};
