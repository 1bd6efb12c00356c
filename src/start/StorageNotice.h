#pragma once
#include <chrono>

#include "host/Component.h"

namespace host {
class Label;
class Object;
}  // namespace host

// The word to the player when the saved game cannot be read or written: a card over the whole
// screen, in the phone's look, that also takes every tap so the story waits beneath it. While
// writes wait, or cannot be kept, it keeps the game clock stopped and retries what waits at a
// bounded rate; once they land the card goes and the story goes on.
// The layouts make it a prefab that each scene able to meet storage trouble instantiates.
class StorageNotice : public host::Component {
public:
    // Set in the prefab, both inactive: a shade that takes every tap while the story waits, and a
    // card with the words.
    host::Object* shade = nullptr;
    host::Object* card = nullptr;
    host::Label* text = nullptr;

    // Seconds of wall time between two tries to write what waits.
    double retrySeconds = 2;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool shown);
    void ShowShade(bool shown);

    bool m_shown = false;
    float m_timeScale = 1;
    std::chrono::steady_clock::time_point m_lastTry{};
};
