/*
 * Queues lines to be read aloud and times them on the game clock, with a synthesiser attached only
 * as an outlet. Say starts a line at once, cuts off the current one for it, or queues it. Begin
 * starts a line, and Advance, reached from Frame, Say and Busy, retires it when its modelled time
 * has passed and starts the next. They share one state object, so order and timing stay the same
 * whether or not a voice opened. OpenVoice only records a wish, which the next Begin acts on.
 * WriteWav stands apart from the queue and renders through espeak-ng into a sample buffer.
 */
#include "host/speech/Speech.h"

#ifndef __EMSCRIPTEN__
#include <espeak-ng/speak_lib.h>
#endif

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "host/Log.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/speech/Voice.h"

namespace host {

namespace {

// An unhurried screen reader's pace.
constexpr float kWordsPerMinute = 180;
// Every utterance takes a breath, however short.
constexpr float kPauseSeconds = 0.3f;

struct Utterance {
    std::string text;
    SpeechPriority priority = SpeechPriority::Focus;
};

struct SpeechState {
    bool enabled = false;
    float rate = 1;
    std::optional<Utterance> current;
    // On the Time::time scale; it means something only while `current` is set.
    double endsAt = 0;
    std::deque<Utterance> waiting;
    std::unique_ptr<Voice> voice;
    // Set by the first attempt, successful or not, so a machine without a synthesiser is not
    // probed again for each utterance.
    bool voiceTried = false;
    bool voiceWanted = false;  // a window: the first utterance opens a voice
};

SpeechState& S() {
    static SpeechState s;
    return s;
}

// A message yields to nothing, not even another message. Otherwise an incoming message cuts in,
// and focus gives way to whatever arrives; a notice makes both focus and a further notice wait.
bool Interrupts(SpeechPriority incoming, SpeechPriority current) {
    if (current == SpeechPriority::Message) return false;
    if (incoming == SpeechPriority::Message) return true;
    return current == SpeechPriority::Focus;
}

void DropWaitingFocus() {
    auto& w = S().waiting;
    w.erase(std::remove_if(w.begin(), w.end(),
                           [](const Utterance& u) { return u.priority == SpeechPriority::Focus; }),
            w.end());
}

void OpenVoiceNow();

void Begin(Utterance u) {
    SpeechState& s = S();
    if (s.voiceWanted && !s.voiceTried) OpenVoiceNow();
    // The end is fixed here from the rate in force now, so a later SetRate affects only utterances
    // that start after it.
    s.endsAt = Time::time + Speech::Duration(u.text, s.rate);
    if (s.voice) s.voice->Speak(u.text, s.rate);
    s.current = std::move(u);
    if (Speech::onUtterance) Speech::onUtterance(s.current->text, s.current->priority);
}

// Ends what is over and starts what waits.
void Advance() {
    // At most one waiting line starts per call, and its time counts from now, not from the moment
    // the previous line ran out.
    SpeechState& s = S();
    if (s.current && Time::time >= s.endsAt) s.current.reset();
    if (s.current || s.waiting.empty()) return;
    Utterance next = std::move(s.waiting.front());
    s.waiting.pop_front();
    Begin(std::move(next));
}

}  // namespace

std::string_view SpeechPriorityName(SpeechPriority p) {
    switch (p) {
        case SpeechPriority::Focus:
            return "focus";
        case SpeechPriority::Notice:
            return "notice";
        case SpeechPriority::Message:
            return "message";
    }
    return "focus";
}

void Speech::SetEnabled(bool on) {
    // Advance does not look at `enabled`, so the queue has to be emptied here or waiting lines
    // would still be started.
    if (!on) Stop();
    S().enabled = on;
}
bool Speech::Enabled() { return S().enabled; }
void Speech::SetRate(float rate) { S().rate = std::clamp(rate, 0.25f, 4.f); }
float Speech::Rate() { return S().rate; }

float Speech::Duration(const std::string& text, float rate) {
    std::istringstream words(text);
    int n = 0;
    for (std::string w; words >> w;) ++n;
    // Six words at rate 1 take 0.3 + 6 * 60 / 180 = 2.3 seconds, and at rate 2 they take 1.3. The
    // floor on the rate keeps a direct caller's zero out of the division.
    return kPauseSeconds + float(n) * 60.f / (kWordsPerMinute * std::max(rate, 0.25f));
}

void Speech::Say(const std::string& text, SpeechPriority priority) {
    SpeechState& s = S();
    if (!s.enabled || text.empty()) return;
    // Retires a finished line first, so the new one is weighed against what is still being said.
    // If nothing is current afterwards, the queue is empty too, and starting at once overtakes
    // nobody.
    Advance();
    if (priority == SpeechPriority::Focus || priority == SpeechPriority::Message) DropWaitingFocus();
    if (!s.current) return Begin({text, priority});
    if (Interrupts(priority, s.current->priority)) {
        if (s.voice) s.voice->Cancel();
        s.current.reset();
        return Begin({text, priority});
    }
    s.waiting.push_back({text, priority});
}

bool Speech::Busy(SpeechPriority priority) {
    Advance();
    SpeechState& s = S();
    // Relies on the order of the enum: Focus, then Notice, then Message.
    if (s.current && s.current->priority >= priority) return true;
    return std::any_of(s.waiting.begin(), s.waiting.end(),
                       [priority](const Utterance& u) { return u.priority >= priority; });
}

void Speech::Stop() {
    SpeechState& s = S();
    if (s.voice && s.current) s.voice->Cancel();
    s.current.reset();
    s.waiting.clear();
}

void Speech::Frame() { Advance(); }

namespace {

void OpenVoiceNow() {
    SpeechState& s = S();
    s.voiceTried = true;
    {
        // Both libraries tell the terminal at length when there is no service or sound device.
        QuietLibraries quiet;
        // The first that opens wins, and those after it are not started.
        s.voice = Voice::OpenPageVoice();
        if (!s.voice) s.voice = Voice::OpenSpeechDispatcher();
        if (!s.voice) s.voice = Voice::OpenEspeak();
    }
    if (s.voice)
        Log::Info(std::string("Reading aloud through ") + s.voice->Name());
    else
        Log::Warning(
            "No speech synthesiser answered (speech-dispatcher, espeak-ng): reading aloud is silent");
}

}  // namespace

void Speech::OpenVoice() { S().voiceWanted = true; }

void Speech::CloseVoice() {
    SpeechState& s = S();
    if (s.voice) s.voice->Cancel();
    s.voice.reset();
    // With both flags cleared, a later OpenVoice leads to a fresh attempt.
    s.voiceTried = false;
    s.voiceWanted = false;
}

std::string Speech::VoiceName() { return S().voice ? S().voice->Name() : "none"; }

// The voice and its flags are left alone, so a synthesiser opened earlier serves the next world
// too.
void Speech::Reset() {
    SpeechState& s = S();
    s.current.reset();
    s.waiting.clear();
    s.enabled = false;
    s.rate = 1;
}

namespace {

std::vector<short>& Samples() {
    static std::vector<short> samples;
    return samples;
}

#ifndef __EMSCRIPTEN__
int Collect(short* wav, int count, espeak_EVENT*) {
    // espeak-ng delivers audio in chunks and marks the end with a null `wav`; returning 0 asks it
    // to go on.
    for (int i = 0; wav && i < count; ++i) Samples().push_back(wav[i]);
    return 0;
}
#endif

// Low byte first, whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

std::vector<uint8_t> Wav(const std::vector<short>& samples, uint32_t rate) {
    std::vector<uint8_t> out;
    // One second at 22050 Hz gives 44100 data bytes and a RIFF size of 44136, which leaves out the
    // file's first 8 bytes.
    const auto data = uint32_t(samples.size() * 2);
    PutTag(out, "RIFF");
    PutLE(out, 36 + data, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4), PutLE(out, 1, 2), PutLE(out, 1, 2);  // PCM, mono
    PutLE(out, rate, 4), PutLE(out, rate * 2, 4), PutLE(out, 2, 2), PutLE(out, 16, 2);
    PutTag(out, "data");
    PutLE(out, data, 4);
    for (short v : samples) PutLE(out, uint16_t(v), 2);
    return out;
}

}  // namespace

bool Speech::WriteWav(const std::string& text, const std::string& path) {
#ifdef __EMSCRIPTEN__
    // The page has no synthesiser that renders to a file.
    (void)text, (void)path;
    return false;
#else
    // espeak-ng is set up for rendering once; in this mode each call returns when it is done.
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) return false;
    // A call that failed may have left part of its audio behind.
    Samples().clear();
    espeak_SetSynthCallback(Collect);
    const bool ok = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                 nullptr, nullptr) == EE_OK;
    if (!ok) return false;
    Storage::WriteAllBytes(path, Wav(Samples(), uint32_t(rate)));
    Samples().clear();
    return true;
#endif
}

}  // namespace host
