#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace host {

// How much an utterance matters. A newer one interrupts what is being said only when it matters
// at least as much, except that nothing interrupts a message: a message is always heard out.
enum class SpeechPriority { Focus, Notice, Message };
std::string_view SpeechPriorityName(SpeechPriority priority);

// Reading aloud. The game says what to speak; this decides when, and hands it to the desktop's
// speech service (speech-dispatcher), else to espeak-ng, else to nobody. How long an utterance
// lasts comes from a words-per-minute model on the game clock, never from the voice, so a run
// with speech is the same run on every machine, headless or not.
class Speech {
public:
    static void SetEnabled(bool on);
    static bool Enabled();
    // 1 is the voice's normal speed; 2 is twice as fast.
    static void SetRate(float rate);
    static float Rate();

    // Says `text` now, or after what may not be interrupted. A queued focus announcement is
    // replaced by a newer one: nobody wants to hear where the ring was.
    static void Say(const std::string& text, SpeechPriority priority);
    // Anything of at least `priority` being said or waiting to be.
    static bool Busy(SpeechPriority priority = SpeechPriority::Focus);
    // Silence, and nothing left waiting.
    static void Stop();

    // Seconds of game time `text` takes at `rate`.
    static float Duration(const std::string& text, float rate);

    // Each utterance as it starts (the transcript listens).
    static inline std::function<void(const std::string&, SpeechPriority)> onUtterance;

    // A window wants a voice: the first utterance opens speech-dispatcher, else espeak-ng, with
    // one warning when neither answers. Headless runs never call it and stay silent.
    static void OpenVoice();
    static void CloseVoice();
    static std::string VoiceName();  // "speech-dispatcher", "espeak-ng" or "none"

    // Renders `text` with espeak-ng into a 16-bit mono WAV file; false when espeak-ng is missing.
    static bool WriteWav(const std::string& text, const std::string& path);

    // Forgets everything (a fresh world).
    static void Reset();
    // Starts what waits once the current utterance is over; the frame loop calls it.
    static void Frame();
};

}  // namespace host
