#include "shell/AudioManager.h"

#include "host/Camera.h"
#include "host/ui/RectTransform.h"

namespace AudioManaging {

void AudioManager::Awake() { Instance = this; }

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Play(AudioEnum audioEnum) {
    const Clip* clip = AudioClipMap.Find(int(audioEnum));
    if (!clip || !*clip || !PlayClipAtPoint) return;
    host::Vec3 at;
    if (host::Camera* camera = host::Camera::main()) at = camera->transform()->position();
    PlayClipAtPoint(*clip, at);
}

}  // namespace AudioManaging
