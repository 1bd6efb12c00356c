#pragma once
#include <cstdint>

namespace host {

// The game clock. Scaled values follow timeScale; unscaled ones are real frame durations.
struct Time {
    static inline double time = 0;          // scaled seconds since start
    static inline double unscaledTime = 0;  // real seconds since start
    static inline float deltaTime = 0;      // scaled duration of the last frame
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline uint64_t frameCount = 0;
    // A frame longer than this counts as this long, so a stall does not skip a whole story beat.
    static inline float maximumDeltaTime = 1.f / 3.f;

    static void Reset() {
        time = unscaledTime = 0;
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

}  // namespace host
