#pragma once
#include <string>

#include "host/Component.h"

namespace host {
class Label;
class Object;
}  // namespace host

// Debug keys for the game clock: 1 real time, 2 fast, 3 twice as fast. Each key shows a brief
// word saying the speed it set, so the player knows the key did something.
class GameSpeed : public host::Component {
public:
    float gameSpeed = 5;
    host::Object* card = nullptr;  // the word's card, hidden while there is nothing to say
    host::Label* word = nullptr;
    float wordSeconds = 1.2f;  // real seconds

    // "Speed ×1", "Speed ×5", "Speed ×2.5".
    static std::string WordFor(float scale);

protected:
    void Update() override;

private:
    void Say(float scale);
    double m_saidAt = -1;
};
