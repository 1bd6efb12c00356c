#pragma once
#include <string>

#include "shell/AudioEnum.h"

namespace host {
class Image;
class Label;
}  // namespace host

// The few touches of pictures, text and sound the shell's logic makes, in one place, each a no-op
// when its target is missing.
namespace ShellArt {

// The assets path of an app icon or glyph name ("app_text" → "svg/app_text.svg").
std::string SvgPath(const std::string& pictureName);
void SetPicture(host::Image* image, const std::string& pictureName);
void SetText(host::Label* label, const std::string& text);
void PlaySound(AudioManaging::AudioEnum sound);

}  // namespace ShellArt
