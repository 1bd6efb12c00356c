#pragma once
#include <chrono>
#include <functional>

#include "host/Component.h"

namespace host {
class Label;
class Object;
}  // namespace host

// The word to the player when the saved game cannot be read or written: a card over the whole
// screen, in the phone's look, that also takes every tap so the story waits beneath it. While
// writes wait it retries them at a bounded rate and keeps the game clock stopped; once they land
// the card goes and the story goes on.
class StorageNotice : public host::Component {
public:
    // Puts a notice on the current scene (one per scene).
    static void Attach();

    // The notice's look, built under its root by the layouts: a shade that takes every tap while
    // the story waits, and a card with the words.
    struct Parts {
        host::Object* shade = nullptr;
        host::Object* card = nullptr;
        host::Label* text = nullptr;
    };
    static inline std::function<Parts(host::Object* root)> Look;

    // Seconds of wall time between two tries to write what waits.
    double retrySeconds = 2;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool shown);
    void ShowShade(bool shown);

    host::Object* m_card = nullptr;
    host::Object* m_shade = nullptr;
    host::Label* m_text = nullptr;
    bool m_shown = false;
    float m_timeScale = 1;
    std::chrono::steady_clock::time_point m_lastTry{};
};
