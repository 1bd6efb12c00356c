#pragma once

// The player's sound settings, kept in the stored preferences and applied at once.
namespace Sound {

inline constexpr int kVolumeSteps[] = {25, 50, 75, 100};  // percent

int Volume();  // percent; 100 until the player chooses
bool Muted();
void SetVolume(int percent);
void SetMuted(bool on);
// Hands the settings to the sound device; the scenes call it when they are built.
void Apply();

}  // namespace Sound
