/*
 * Reads each setting from the stored preferences when asked, so nothing is cached here. Setters
 * store first and then push the result on: text size and contrast go through Apply to the labels,
 * and pace goes to read-aloud and sound. Reduced motion is only stored, for callers that ask.
 */
#include "shell/Reading.h"

#include <algorithm>

#include "host/Object.h"
#include "host/Prefs.h"
#include "host/ui/Canvas.h"
#include "host/ui/Label.h"
#include "shell/ReadAloud.h"
#include "shell/Sound.h"

namespace Reading {

namespace {

constexpr const char* kTextSizeKey = "ReadingTextSize";
constexpr const char* kPaceKey = "ReadingPace";
constexpr const char* kReduceMotionKey = "ReadingReduceMotion";
constexpr const char* kHighContrastKey = "ReadingHighContrast";

constexpr float kScales[kTextSizeSteps] = {1.f, 1.15f, 1.3f};

}  // namespace

int TextSize() { return std::clamp(host::Prefs::GetInt(kTextSizeKey), 0, kTextSizeSteps - 1); }
float TextScale() { return kScales[TextSize()]; }

Pace GetPace() {
    const int v = host::Prefs::GetInt(kPaceKey);
    // A stored number outside 0 to 3, such as 7, reads as Normal instead of becoming a Pace that
    // has no name.
    return v >= 0 && v <= 3 ? Pace(v) : Pace::Normal;
}

float PaceFactor() {
    switch (GetPace()) {
        case Pace::Quick:
            return 0.5f;
        case Pace::Slow:
            return 2.f;
        case Pace::Instant:
            return 0.f;
        default:
            return 1.f;
    }
}

bool Instant() { return GetPace() == Pace::Instant; }
bool ReduceMotion() { return host::Prefs::GetInt(kReduceMotionKey) != 0; }
bool HighContrast() { return host::Prefs::GetInt(kHighContrastKey) != 0; }

void SetTextSize(int step) {
    host::Prefs::SetInt(kTextSizeKey, std::clamp(step, 0, kTextSizeSteps - 1));
    Apply();
}
void SetPace(Pace pace) {
    host::Prefs::SetInt(kPaceKey, int(pace));
    ReadAloud::Apply();
    Sound::Apply();
}
void SetReduceMotion(bool on) { host::Prefs::SetInt(kReduceMotionKey, on ? 1 : 0); }
void SetHighContrast(bool on) {
    host::Prefs::SetInt(kHighContrastKey, on ? 1 : 0);
    Apply();
}

void SetAlpha(host::Object* object, float alpha) {
    if (!object) return;
    auto* group = object->GetComponent<host::CanvasGroup>();
    // Full alpha needs no new group, but an existing one is still written, or a finished fade
    // would keep its last partial alpha.
    if (!group && alpha >= 1) return;
    if (!group) group = object->AddComponent<host::CanvasGroup>();
    group->SetAlpha(std::clamp(alpha, 0.f, 1.f));
}

void Apply() {
    ReadAloud::Apply();
    host::Label::SetUserTextScale(TextScale());
    // Passing null in the other case removes a filter set earlier, so switching contrast off takes
    // effect.
    if (HighContrast() && contrasted)
        host::Label::SetColourFilter(contrasted);
    else
        host::Label::SetColourFilter(nullptr);
}

}  // namespace Reading
