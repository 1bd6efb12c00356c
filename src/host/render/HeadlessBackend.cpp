/*
 * Connects the world's render hook to the layout pass and writes pictures on request.
 */
#include "host/render/HeadlessBackend.h"

#include <cmath>

#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"

namespace host {

HeadlessBackend::HeadlessBackend(float windowScale)
    : m_renderer(std::make_unique<Renderer>(int(std::lround(kCanvasWidth * windowScale)),
                                            int(std::lround(kCanvasHeight * windowScale)))) {}

void HeadlessBackend::Install() {
    Input::EnsureInstalled();
    World::Get().renderHook = [] { LayoutRebuilder::RunPass(); };
}

bool HeadlessBackend::Screenshot(const std::string& path) {
    // False here means nothing changed since the last drawn frame, not a failure, so the surface
    // is still current.
    m_renderer->Render();
    return m_renderer->WritePng(path);
}

}  // namespace host
