#pragma once
#include <string>

#include "host/Math.h"
#include "host/render/HeadlessBackend.h"

namespace testing_support {

// The frame drawn headless, to be looked at as a player sees it: pictures and the colour at a point.
class Screen {
public:
    // Runs the layout pass every frame, as a window would, and draws on request.
    host::HeadlessBackend backend{0.5f};

    void Install() { backend.Install(); }
    // Draws the frame; written to $KEELSTONE_SHOTS/<name> when that is set.
    void Shot(const std::string& name);
    // The colour drawn at a canvas point given from the top-left, as in the art.
    host::Color At(float x, float yFromTop);
    static bool Near(host::Color a, host::Color b, float tolerance = 0.06f);
};

}  // namespace testing_support
