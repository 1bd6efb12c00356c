/*
 * Loads WAV files as shared clips, plays them through SDL_mixer and keeps a list of the names
 * played. Loading reads a file only for its length; the mixer's own copy is made at the first play
 * with the device open. Closing the device frees those copies but keeps the cached clips, so a
 * later open and play loads them again. Names are recorded whether or not a device is open.
 */
#include "host/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "host/Log.h"
#include "host/Storage.h"
#include "host/World.h"

namespace host {

namespace {

struct AudioState {
    // Lives in the frame loop's hook list; a world reset drops it, and the record starts afresh.
    std::weak_ptr<char> world;
    bool open = false;
    // Kept with the master volume while the device is closed; Open hands both to the mixer.
    int channels = 16;
    float master = 1;
    std::vector<std::string> played;
    std::map<std::string, AudioClipPtr> cache;
};

AudioState& A() {
    static AudioState s;
    return s;
}

// Enough to look back over a long session in a test without growing without end.
constexpr size_t kPlayedKept = 10000;

}  // namespace

AudioClip::~AudioClip() {
    if (m_chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(m_chunk));
}

AudioClipPtr AudioClip::Load(const std::string& path) {
    std::string file = !path.empty() && path[0] == '/' ? path : Storage::AppDataPath() + "/" + path;
    auto& cache = A().cache;
    // The key is the full path, so "a.wav" and its absolute form share one clip. Failures are not
    // cached: the next call tries the file again.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
        Log::Error("Sound could not be loaded: " + file + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Bytes in one sample for all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 bytes at
    // 44100 Hz last one second. The floor of 1 keeps the division below valid.
    int frameBytes = std::max(1, int(SDL_AUDIO_BITSIZE(wav.format) / 8) * std::max<int>(1, wav.channels));
    float seconds = wav.freq > 0 ? float(length / frameBytes) / float(wav.freq) : 0;
    SDL_FreeWAV(buffer);
    AudioClipPtr clip(new AudioClip());
    clip->m_path = file;
    clip->m_name = std::filesystem::path(file).stem().string();
    clip->m_length = seconds;
    cache[file] = clip;
    return clip;
}

void AudioClip::ClearCache() { A().cache.clear(); }

bool Audio::Open() {
    AudioState& s = A();
    if (s.open) return true;
    // Sound systems report a missing card or runtime folder on stderr themselves; the player
    // gets our one line instead, and the log file keeps the reason.
    std::string reason;
    {
        QuietLibraries quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            reason = Mix_GetError();
            // Undoes the init above, so a failed open leaves nothing held and can be tried again.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!reason.empty() || !SDL_WasInit(SDL_INIT_AUDIO)) {
        Log::Info("No audio device: " + reason);
        Log::Warning("No sound device could be opened; the game runs without sound.");
        return false;
    }
    Mix_AllocateChannels(s.channels);
    Mix_MasterVolume(int(std::lround(s.master * MIX_MAX_VOLUME)));
    s.open = true;
    return true;
}

void Audio::Close() {
    AudioState& s = A();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    // Chunks belong to the mixer being closed.
    for (auto& [path, clip] : s.cache) {
        if (clip->m_chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->m_chunk));
        // Null makes the next play load the chunk again and keeps the destructor from freeing it
        // twice.
        clip->m_chunk = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool Audio::isOpen() { return A().open; }

void Audio::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    AudioState& s = A();
    if (s.world.expired()) {
        s.played.clear();
        auto token = std::make_shared<char>(0);
        s.world = token;
        // The hook does nothing but own the token. When the hook list is dropped the token dies,
        // and the expired weak pointer marks the record as stale.
        World::Get().beforeRoutines.push_back([token] {});
    }
    // Dropping the oldest 5000 at once means the costly shift happens once in 5000 plays, not at
    // each.
    if (s.played.size() >= kPlayedKept) s.played.erase(s.played.begin(), s.played.begin() + kPlayedKept / 2);
    s.played.push_back(clip->name());
    if (!s.open) return;
    if (!clip->m_chunk) {
        clip->m_chunk = Mix_LoadWAV(clip->m_path.c_str());
        if (!clip->m_chunk) {
            Log::Error("Sound could not be played: " + clip->m_path + " (" + Mix_GetError() + ")");
            return;
        }
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip->m_chunk);
    // -1 takes any free channel, 0 means no repeat; the result is negative when none is free.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: add some rather than cut a sound short.
        s.channels += 8;
        Mix_AllocateChannels(s.channels);
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    // Set on every play, since a channel keeps the volume of the sound it played before.
    if (channel >= 0) Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void Audio::SetMasterVolume(float volume) {
    AudioState& s = A();
    s.master = std::clamp(volume, 0.f, 1.f);
    // Sounds already playing follow at once.
    if (s.open) Mix_MasterVolume(int(std::lround(s.master * MIX_MAX_VOLUME)));
}

float Audio::MasterVolume() { return A().master; }

void Audio::PlayClipAtPoint(const AudioClipPtr& clip, Vec3, float volume) { PlayOneShot(clip, volume); }

const std::vector<std::string>& Audio::PlayedClips() {
    // Checked here too, so that a reset shows at once, before any new play.
    if (A().world.expired()) A().played.clear();
    return A().played;
}
void Audio::ClearPlayed() { A().played.clear(); }

}  // namespace host
