#pragma once
#include <cstdint>
#include <random>

namespace host {

// The one shared random source; seed it (--seed) to make a playthrough reproducible.
class Random {
public:
    static void Seed(uint32_t seed) {
        SeedValue() = seed;
        Engine().seed(seed);
    }
    // The seed the shared source started from, given or picked at random.
    static uint32_t& SeedValue() {
        static uint32_t seed = std::random_device{}();
        return seed;
    }
    // Uniform integer in [min, max), as engines do for integer ranges; min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    // Uniform float in [min, max].
    static float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(Engine());
    }
    static float Value() { return Range(0.f, 1.f); }
    static std::mt19937& Engine() {
        static std::mt19937 engine(SeedValue());
        return engine;
    }
};

}  // namespace host
