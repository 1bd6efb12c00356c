#pragma once
#include <memory>
#include <string>

#include "host/render/Renderer.h"

namespace host {

// No window and no audio device. The layout pass runs every frame; pictures are drawn only
// when a screenshot is asked for (the last frame's state, as a window would have shown it).
class HeadlessBackend {
public:
    // The device surface is the canvas times `windowScale` (0.5: 540 x 1080).
    explicit HeadlessBackend(float windowScale = 0.5f);
    void Install();
    Renderer& renderer() { return *m_renderer; }
    bool Screenshot(const std::string& path);

private:
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace host
