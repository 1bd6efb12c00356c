#pragma once
#include <cmath>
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
    // The standard distributions map the engine's numbers differently in each standard library;
    // these are the mappings of the desktop's (Lemire's multiply-and-reject for integers, one draw
    // scaled for floats), written out so that the browser build plays the same game.
    static int Range(int min, int max) {
        if (max <= min) return min;
        const uint32_t range = uint32_t(max) - uint32_t(min);
        uint64_t product = uint64_t(Draw()) * range;
        if (uint32_t(product) < range) {
            const uint32_t threshold = uint32_t(-range) % range;
            while (uint32_t(product) < threshold) product = uint64_t(Draw()) * range;
        }
        return int(uint32_t(min) + uint32_t(product >> 32));
    }
    // Uniform float in [min, max].
    static float Range(float min, float max) {
        if (max <= min) return min;
        float unit = float(Draw()) / 4294967296.f;
        if (unit >= 1.f) unit = std::nextafter(1.f, 0.f);
        return unit * (max - min) + min;
    }
    static float Value() { return Range(0.f, 1.f); }
    static uint32_t Draw() { return uint32_t(Engine()()); }
    static std::mt19937& Engine() {
        static std::mt19937 engine(SeedValue());
        return engine;
    }
};

}  // namespace host
