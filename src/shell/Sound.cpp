/*
 * Keeps volume and mute as separate preferences and folds both into one master volume, so unmuting
 * brings back the volume chosen before.
 */
#include "shell/Sound.h"

#include <algorithm>

#include "host/Prefs.h"
#include "host/audio/Audio.h"

namespace Sound {

namespace {
constexpr const char* kVolumeKey = "SoundVolume";
constexpr const char* kMutedKey = "SoundMuted";
}  // namespace

int Volume() { return std::clamp(host::Prefs::GetInt(kVolumeKey, 100), 0, 100); }
bool Muted() { return host::Prefs::GetInt(kMutedKey) != 0; }

void SetVolume(int percent) {
    host::Prefs::SetInt(kVolumeKey, std::clamp(percent, 0, 100));
    Apply();
}

void SetMuted(bool on) {
    host::Prefs::SetInt(kMutedKey, on ? 1 : 0);
    Apply();
}

// A stored 75 goes out as 0.75, or as 0 while muted.
void Apply() { host::Audio::SetMasterVolume(Muted() ? 0.f : float(Volume()) / 100.f); }

}  // namespace Sound
