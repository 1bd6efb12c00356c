#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Math.h"
#include "host/audio/Audio.h"
#include "shell/AudioEnum.h"
#include "shell/SerializableDictionary.h"

namespace AudioManaging {

// A sound as the layouts name it: its file among the assets ("sounds/Bank_Notifi.wav"). The
// sound itself is loaded at its first play.
struct AudioClip {
    std::string name;
};

// Plays the game's sound effects: one-shots that overlap freely, at the main camera.
class AudioManager : public host::SingleInstance<AudioManager> {
public:
    using Clip = std::shared_ptr<const AudioClip>;
    class DictionaryIntAudioClip : public SerializableDictionary<int, Clip> {};

    // The clip of each AudioEnum value, filled by the layout.
    DictionaryIntAudioClip AudioClipMap;

    // Replaces the host's one-shot player when set, so tests can hear what is played.
    static inline std::function<void(const Clip&, host::Vec3)> PlayClipAtPoint;

    // Silent when the identifier has no clip.
    void Play(AudioEnum audioEnum);

private:
    // Loaded sounds by file, a failed load included, so a missing file is reported once.
    std::map<std::string, host::AudioClipPtr> m_loaded;
};

}  // namespace AudioManaging
