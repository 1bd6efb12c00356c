/*
 * Finds the clip for an effect and plays it at the main camera, loading its file when first
 * needed.
 */
#include "shell/AudioManager.h"

#include "host/Camera.h"
#include "host/ui/RectTransform.h"

namespace AudioManaging {

void AudioManager::Play(AudioEnum audioEnum) {
    const Clip* clip = AudioClipMap.Find(int(audioEnum));
    if (!clip || !*clip) return;
    host::Vec3 at;
    if (host::Camera* camera = host::Camera::main()) at = camera->transform()->position();
    // Checked before any loading, so with a replacement set no sound file is read.
    if (PlayClipAtPoint) {
        PlayClipAtPoint(*clip, at);
        return;
    }
    const std::string& file = (*clip)->name;
    auto it = m_loaded.find(file);
    if (it == m_loaded.end()) it = m_loaded.emplace(file, host::AudioClip::Load(file)).first;
    if (it->second) host::Audio::PlayClipAtPoint(it->second, at);
}

}  // namespace AudioManaging
