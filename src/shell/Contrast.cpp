/*
 * Computes the contrast ratio of two colours from their relative luminance, and darkens an ink by
 * bisection until it reads on its paper.
 */
#include "shell/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(host::Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}

host::Color Scaled(host::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

float Ratio(host::Color ink, host::Color paper) {
    const float a = Luminance(ink), b = Luminance(paper);
    // The lighter colour always goes on top, so the order of the arguments does not matter and
    // equal colours give 1.
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

host::Color Readable(host::Color ink, host::Color paper, float ratio) {
    if (Ratio(ink, paper) >= ratio) return ink;
    // Contrast grows as the ink darkens; halve the interval until the least darkening that reads.
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        (Ratio(Scaled(ink, mid), paper) >= ratio ? low : high) = mid;
    }
    // `low` is black or a factor that passed, so ink that cannot pass ends black.
    return Scaled(ink, low);
}

}  // namespace Contrast
