/*
 * Resolves picture names to asset paths and passes pictures, text and sounds on to their targets,
 * checking first that each target exists.
 */
#include "shell/ShellArt.h"

#include "host/Instance.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/Sprite.h"
#include "shell/AudioManager.h"

std::string ShellArt::SvgPath(const std::string& pictureName) {
    // A name with a folder or an extension is already a path inside the assets.
    if (pictureName.find('/') != std::string::npos || pictureName.find('.') != std::string::npos)
        return pictureName;
    return "svg/" + pictureName + ".svg";
}

void ShellArt::SetPicture(host::Image* image, const std::string& pictureName) {
    // An empty name leaves the current picture in place.
    if (!image || pictureName.empty()) return;
    // A picture that fails to load also keeps the old one, so the image never goes blank here.
    if (host::SpritePtr sprite = host::Sprite::Load(SvgPath(pictureName))) image->SetSprite(sprite);
}

void ShellArt::SetText(host::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

void ShellArt::PlaySound(AudioManaging::AudioEnum sound) {
    if (auto* player = host::Find<AudioManaging::AudioManager>()) player->Play(sound);
}
