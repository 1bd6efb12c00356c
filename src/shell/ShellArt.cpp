#include "shell/ShellArt.h"

#include "host/Storage.h"

std::string ShellArt::SvgPath(const std::string& pictureName) {
    return host::Storage::AppDataPath() + "/svg/" + pictureName + ".svg";
}

void ShellArt::SetPicture(host::Image* image, const std::string& pictureName) {
    if (!image || pictureName.empty()) return;
}

void ShellArt::SetText(host::Label* label, const std::string& text) {
    if (!label) return;
    (void)text;
}

void ShellArt::PlaySound(AudioManaging::AudioEnum sound) { (void)sound; }
