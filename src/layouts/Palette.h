#pragma once
#include "host/Math.h"

// The phone's colours (docs/visual-identity.md); layouts take colours from here only. Every text
// colour reads at 4.5:1 or more on the surfaces it is drawn on.
namespace Palette {
using host::Color;
inline constexpr Color Background = Color::Hex(0xF3F5F8);
inline constexpr Color Surface = Color::Hex(0xFFFFFF);
inline constexpr Color Surface2 = Color::Hex(0xE8ECF1);
inline constexpr Color Divider = Color::Hex(0xDDE2E8);
inline constexpr Color TextPrimary = Color::Hex(0x18202C);
inline constexpr Color TextSecondary = Color::Hex(0x5B6675);
inline constexpr Color TextTertiary = Color::Hex(0x687180);
inline constexpr Color TextOnColour = Color::Hex(0xFFFFFF);
inline constexpr Color Accent = Color::Hex(0x2F6FEB);
inline constexpr Color MoneyPositive = Color::Hex(0x138049);
inline constexpr Color MoneyNegative = Color::Hex(0xC8372E);
inline constexpr Color Badge = Color::Hex(0xC8372E);  // white on it reads at 5.5:1
inline constexpr Color MoneyNeutral = Color::Hex(0x636D7C);
inline constexpr Color WallpaperShadow = Color::Hex(0x000000, 0.35f);
}  // namespace Palette
