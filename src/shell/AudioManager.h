#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/Component.h"
#include "host/Math.h"
#include "shell/AudioEnum.h"
#include "shell/SerializableDictionary.h"

namespace AudioManaging {

// A sound the layouts hand over. FIXME: becomes the host's clip once host/audio lands.
struct AudioClip {
    std::string name;
};

// Plays the game's sound effects: one-shots that overlap freely, at the main camera.
class AudioManager : public host::Component {
public:
    static inline AudioManager* Instance = nullptr;

    using Clip = std::shared_ptr<const AudioClip>;
    class DictionaryIntAudioClip : public SerializableDictionary<int, Clip> {};

    // The clip of each AudioEnum value, filled by the layout.
    DictionaryIntAudioClip AudioClipMap;

    // Plays a clip once at a point. FIXME: defaults to the host's one-shot player once host/audio
    // lands; until then an unset player keeps the game silent.
    static inline std::function<void(const Clip&, host::Vec3)> PlayClipAtPoint;

    // Silent when the identifier has no clip.
    void Play(AudioEnum audioEnum);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace AudioManaging
