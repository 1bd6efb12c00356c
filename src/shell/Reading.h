#pragma once
#include "host/Math.h"

namespace host {
class Object;
}

// The player's reading comfort, kept in the stored preferences and applied at once. Every
// setting left at its default (0 in the preferences) leaves the game exactly as it is.
namespace Reading {

// How fast conversations move: typing and the pauses between messages.
enum class Pace { Normal = 0, Quick = 1, Slow = 2, Instant = 3 };

inline constexpr int kTextSizeSteps = 3;  // normal, large, larger

int TextSize();  // 0 … kTextSizeSteps − 1
float TextScale();
Pace GetPace();
// What typing times and pauses are multiplied by (0 for Instant).
float PaceFactor();
bool Instant();
bool ReduceMotion();
bool HighContrast();

void SetTextSize(int step);
void SetPace(Pace pace);
void SetReduceMotion(bool on);
void SetHighContrast(bool on);

// High-contrast text colours; the layouts, which own the colours, set it.
inline host::Color (*contrasted)(host::Color) = nullptr;

// Hands the stored settings to the drawing of text; the scenes call it when they are built.
void Apply();

// With reduced motion, slides and growth become a fade this long.
inline constexpr float kFadeSeconds = 0.15f;
// The fade's step: the alpha of `object`'s whole subtree.
void SetAlpha(host::Object* object, float alpha);

}  // namespace Reading
