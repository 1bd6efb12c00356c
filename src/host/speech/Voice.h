#pragma once
#include <memory>
#include <string>

namespace host {

// A speech synthesiser that talks out loud. It only makes sound: when an utterance ends is
// decided by Speech's own model, so a slow or missing voice never changes the game.
class Voice {
public:
    virtual ~Voice() = default;
    virtual const char* Name() const = 0;
    virtual void Speak(const std::string& text, float rate) = 0;
    virtual void Cancel() = 0;

    // The browser's own speech (the page's speechSynthesis), or nullptr outside a page or
    // when the browser has none.
    static std::unique_ptr<Voice> OpenPageVoice();
    // The desktop's speech service, or nullptr when none answers.
    static std::unique_ptr<Voice> OpenSpeechDispatcher();
    // espeak-ng playing on the sound device, or nullptr.
    static std::unique_ptr<Voice> OpenEspeak();
};

}  // namespace host
