/*
 * Wraps three synthesisers behind one interface, compiled in two sets: the browser's speech for an
 * Emscripten build, speech-dispatcher and espeak-ng elsewhere. Openers that do not belong to the
 * build return null, as does one whose service fails to start, so a caller can try them all in
 * turn. Each voice fits the shared rate factor to the range its library accepts.
 */
#include "host/speech/Voice.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page speaks through the browser's speechSynthesis; its rate is a factor, as ours.
// clang-format off
EM_JS(int, keelstone_page_can_speak, (), { return typeof speechSynthesis == "undefined" ? 0 : 1; });
// `text` arrives as an address in the program's memory, so it is turned into a JavaScript string
// first.
EM_JS(void, keelstone_page_speak, (const char* text, float rate), {
    var utterance = new SpeechSynthesisUtterance(UTF8ToString(text));
    utterance.rate = Math.min(10, Math.max(0.1, rate));
    speechSynthesis.speak(utterance);
});
EM_JS(void, keelstone_page_cancel, (), { speechSynthesis.cancel(); });
// clang-format on
#else
#include <espeak-ng/speak_lib.h>
#include <libspeechd.h>
#endif

namespace host {

namespace {

#ifdef __EMSCRIPTEN__
class PageVoice : public Voice {
public:
    const char* Name() const override { return "the browser's speech"; }
    void Speak(const std::string& text, float rate) override { keelstone_page_speak(text.c_str(), rate); }
    void Cancel() override { keelstone_page_cancel(); }
};
#else

class SpeechDispatcherVoice : public Voice {
public:
    explicit SpeechDispatcherVoice(SPDConnection* c) : m_connection(c) {}
    ~SpeechDispatcherVoice() override { spd_close(m_connection); }
    const char* Name() const override { return "speech-dispatcher"; }
    // Rate 2 maps to 100 and 0.5 to -100; 0.25 would give -200 and is held at -100. The logarithm
    // needs a rate above zero, which the 0.25 floor in Speech::SetRate provides.
    void Speak(const std::string& text, float rate) override {
        // The service's rate runs from −100 to 100; each 100 doubles or halves the speed.
        spd_set_voice_rate(m_connection, std::clamp(int(std::lround(100 * std::log2(rate))), -100, 100));
        spd_say(m_connection, SPD_TEXT, text.c_str());
    }
    void Cancel() override { spd_cancel(m_connection); }

private:
    // Owned by this object from construction and closed by its destructor.
    SPDConnection* m_connection;
};

class EspeakVoice : public Voice {
public:
    ~EspeakVoice() override { espeak_Terminate(); }
    const char* Name() const override { return "espeak-ng"; }
    void Speak(const std::string& text, float rate) override {
        // Rate 1 is 175 words a minute. Rate 4 would be 700 and is held at 450; rate 0.25 would be
        // 44 and is raised to 80.
        espeak_SetParameter(espeakRATE, std::clamp(int(std::lround(175 * rate)), 80, 450), 0);
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    }
    void Cancel() override { espeak_Cancel(); }
};

#endif

}  // namespace

#ifdef __EMSCRIPTEN__
std::unique_ptr<Voice> Voice::OpenPageVoice() {
    if (!keelstone_page_can_speak()) return nullptr;
    return std::make_unique<PageVoice>();
}

std::unique_ptr<Voice> Voice::OpenSpeechDispatcher() { return nullptr; }

std::unique_ptr<Voice> Voice::OpenEspeak() { return nullptr; }
#else
std::unique_ptr<Voice> Voice::OpenPageVoice() { return nullptr; }

std::unique_ptr<Voice> Voice::OpenSpeechDispatcher() {
    SPDConnection* c = spd_open("keelstone", "main", nullptr, SPD_MODE_SINGLE);
    if (!c) return nullptr;
    return std::make_unique<SpeechDispatcherVoice>(c);
}

std::unique_ptr<Voice> Voice::OpenEspeak() {
    // A successful start returns the sample rate, so zero or less means failure.
    if (espeak_Initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, 0) <= 0) return nullptr;
    return std::make_unique<EspeakVoice>();
}
#endif

}  // namespace host
