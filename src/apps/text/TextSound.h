#pragma once
#include "host/Instance.h"
#include "shell/AudioEnum.h"
#include "shell/AudioManager.h"

// The messenger's one way to make a sound; silent when the phone has no sound player.
namespace TextSound {
inline void Play(AudioManaging::AudioEnum sound) {
    if (auto* player = host::Find<AudioManaging::AudioManager>()) player->Play(sound);
}
}  // namespace TextSound
