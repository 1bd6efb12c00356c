/*
 * Turns game events into sentences and hands them to the host's Speech with a priority. Apply
 * copies the stored preference and pace into Speech and installs the callbacks that feed the
 * transcript and announce keyboard focus and scrolling. The other functions only compose text,
 * apart from one remembered name that keeps typing notices from repeating.
 */
#include "shell/ReadAloud.h"

#include "host/Prefs.h"
#include "host/Translate.h"
#include "host/input/KeyboardFocus.h"
#include "host/speech/Speech.h"
#include "host/ui/Accessible.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RichText.h"
#include "host/ui/ScrollRect.h"
#include "shell/Reading.h"
#include "shell/Transcript.h"

namespace ReadAloud {

namespace {

constexpr const char* kKey = "ReadAloud";

using host::Speech;
using host::SpeechPriority;

// Markup is not read; line breaks are read as a short pause.
std::string Spoken(const std::string& text) {
    // The text "a", blank line, "b" is spoken as "a / b"; dropping carriage returns lets Windows
    // line endings collapse the same way.
    std::string out;
    for (char c : host::ParseRichText(text, 10).plain) {
        if (c == '\n' && out.ends_with(" / ")) continue;  // a blank line is one pause
        if (c == '\n')
            out += " / ";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// The writer whose typing was last announced. Their own messages keep it, so further typing stays
// silent; a message from another speaker clears it, and the next typing is announced again.
std::string g_typingSpokenFor;

}  // namespace

bool Enabled() { return forcedOn || host::Prefs::GetInt(kKey) != 0; }

void SetEnabled(bool on) {
    // Cleared first, because while it is set Enabled() stays true and switching off would have no
    // effect.
    forcedOn = false;
    host::Prefs::SetInt(kKey, on ? 1 : 0);
    // Speech must be enabled before the confirmation below is said.
    Apply();
    if (on) Speech::Say(_("Read aloud on."), SpeechPriority::Notice);
}

void Toggle() { SetEnabled(!Enabled()); }

float Rate() {
    switch (Reading::GetPace()) {
        case Reading::Pace::Quick:
            return 1.5f;
        case Reading::Pace::Slow:
            return 0.75f;
        case Reading::Pace::Instant:
            return 2.f;
        default:
            return 1.f;
    }
}

// May be called repeatedly: the callbacks are replaced, not added. The rate is read here alone, so
// a new reading pace is heard only after another call.
void Apply() {
    Speech::SetEnabled(Enabled());
    Speech::SetRate(Rate());
    Speech::onUtterance = [](const std::string& text, SpeechPriority priority) {
        Transcript::Write("speech",
                          {{"text", text}, {"priority", std::string(host::SpeechPriorityName(priority))}});
    };
    host::KeyboardFocus::onFocus = [](host::Button* b) {
        if (b) Focus(b->gameObject());
    };
    // Scrolled by keys, the reader hears what came into view.
    host::KeyboardFocus::onRead = [](host::ScrollRect* s) {
        // Checked before the visible labels are gathered, which would be wasted work with speech
        // off.
        if (!Speech::Enabled() || !s || !s->content) return;
        const host::Rect view = s->transform()->worldRect();
        Speech::Say(host::Accessible::LabelsTextIn(s->content->gameObject(), view), SpeechPriority::Focus);
    };
}

void Focus(const host::Object* control) {
    if (Speech::Enabled() && control) Speech::Say(host::Accessible::Describe(control), SpeechPriority::Focus);
}

void Message(const std::string& speaker, const std::string& text) {
    // Compared before speaking, so only a change of speaker ends the run.
    if (speaker != g_typingSpokenFor) g_typingSpokenFor.clear();
    Speech::Say(speaker + ": " + Spoken(text), SpeechPriority::Message);
}

void Typing(const std::string& speaker) {
    if (g_typingSpokenFor == speaker) return;
    g_typingSpokenFor = speaker;
    Speech::Say(host::FillIn(_("{name} is typing"), {{"name", speaker}}), SpeechPriority::Notice);
}

void Banner(const std::string& app, const std::string& lines) {
    // The names the home screen shows.
    const std::string shown = app == "Text"      ? "Message"
                              : app == "Team"    ? "Circle"
                              : app == "Setting" ? "Settings"
                                                 : app;
    Speech::Say(shown + ". " + Spoken(lines), SpeechPriority::Notice);
}

void Notice(const std::string& text) { Speech::Say(Spoken(text), SpeechPriority::Notice); }

// Asks about message priority specifically, the one Message uses; notices and focus descriptions
// are said at other priorities.
bool ReadingMessage() { return Speech::Busy(SpeechPriority::Message); }

}  // namespace ReadAloud
