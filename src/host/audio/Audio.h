#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/Math.h"

namespace host {

// A sound loaded from a WAV file.
class AudioClip {
public:
    // A file from the assets folder ("sounds/Button_Default.wav") or an absolute path. Loaded
    // once and shared; nullptr (and an error line in the log) when missing or not a WAV.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static void ClearCache();
    ~AudioClip();

    const std::string& name() const { return m_name; }  // the file name without folder and ".wav"
    const std::string& path() const { return m_path; }
    float length() const { return m_length; }  // seconds

private:
    friend class Audio;
    AudioClip() = default;
    std::string m_name, m_path;
    float m_length = 0;
    mutable void* m_chunk = nullptr;  // the mixer's copy, made at the first play
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// One-shot sound effects on free mixer channels, overlapping freely. Without an open audio
// device (headless, tests) nothing is heard, but every play is recorded.
class Audio {
public:
    // Opens the audio device; false, and silence, when there is none.
    static bool Open();
    static void Close();
    static bool isOpen();

    // Every sound's loudness, 0 (silent) to 1, applied to what is playing too.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    static void PlayOneShot(const AudioClipPtr& clip, float volume = 1);
    // Sounds are not placed in space: a clip plays the same wherever it is asked to.
    static void PlayClipAtPoint(const AudioClipPtr& clip, Vec3 position, float volume = 1);

    // The names of the clips played since the world was last reset, oldest first.
    static const std::vector<std::string>& PlayedClips();
    static void ClearPlayed();
};

}  // namespace host
