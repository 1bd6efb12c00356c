#include "host/render/WindowBackend.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/Log.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        default:
            return KeyCode::None;
    }
}

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string& IconSvg() {
    static std::string svg;
    return svg;
}

std::string& AppName() {
    static std::string name = "Keelstone";
    return name;
}

// The icon drawn at one size a window manager scales well from; SDL wants straight alpha,
// Cairo gives premultiplied.
void SetWindowIcon(SDL_Window* window, const std::string& svg) {
    if (svg.empty()) return;
    constexpr int kSize = 128;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        Log::Warning(std::string("The window icon could not be read: ") + (error ? error->message : "?"));
        if (error) g_error_free(error);
        return;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(image);
    const RsvgRectangle viewport{0, 0, kSize, kSize};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    g_object_unref(handle);
    cairo_surface_flush(image);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        const unsigned char* from = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < kSize; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(from + ptrdiff_t(y) * stride);
            auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(icon->pixels) +
                                                    ptrdiff_t(y) * icon->pitch);
            for (int x = 0; x < kSize; ++x) {
                const uint32_t p = in[x], a = p >> 24;
                const auto straight = [&](int shift) {
                    return a ? ((p >> shift & 0xFF) * 255 + a / 2) / a : 0;
                };
                out[x] = a << 24 | straight(16) << 16 | straight(8) << 8 | straight(0);
            }
        }
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    cairo_surface_destroy(image);
}

}  // namespace

void WindowBackend::SetIdentity(const std::string& appId, const std::string& name,
                                const std::string& iconSvg) {
    // SDL 2.26 reads the class and app id from the environment; later versions take them as
    // hints of the same names, which fall back to it.
    ::setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, name.c_str());
    AppName() = name;
    IconSvg() = iconSvg;
}

void WindowBackend::ShowError(const std::string& line) {
    int shown = 0;
    {
        QuietLibraries quiet;
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AppName().c_str(), line.c_str(), nullptr);
    }
    if (shown != 0) Log::Info(std::string("No message box: ") + SDL_GetError());
}

WindowBackend::WindowBackend() = default;
WindowBackend::~WindowBackend() { Close(); }

bool WindowBackend::DisplayAvailable() {
    bool ok = false;
    {
        QuietLibraries quiet;
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!ok) {
        Log::Info(std::string("No display: ") + SDL_GetError());
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; only someone who names one
    // (tests, SDL_VIDEODRIVER=dummy) wants that.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Left initialised: the window opens on it next.
    return true;
}

bool WindowBackend::Open(float windowScale, const std::string& title) {
    bool ok = false;
    {
        QuietLibraries quiet;
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!ok) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    if (windowScale <= 0) {
        SDL_Rect usable;
        windowScale = 0.4f;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
            windowScale = std::min({1.f, 0.9f * usable.h / kCanvasHeight, 0.9f * usable.w / kCanvasWidth});
    }
    const int minW = int(std::lround(kCanvasWidth * kMinimumScale));
    const int minH = int(std::lround(kCanvasHeight * kMinimumScale));
    int w = std::max(minW, int(std::lround(kCanvasWidth * windowScale)));
    int h = std::max(minH, int(std::lround(kCanvasHeight * windowScale)));
    // Cairo draws every frame on the CPU, so a GPU renderer would only add a copy; making its
    // context (and SDL's test context for a window surface) took most of the first frame's time.
    // SDL_RENDER_DRIVER in the environment still picks another.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window) SetWindowIcon(m_window, IconSvg());
    if (!m_window) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, minW, minH);
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_sdlRenderer) m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdlRenderer) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        Close();
        return false;
    }
    SyncSize();
    m_frameStart = SDL_GetPerformanceCounter();
    return true;
}

void WindowBackend::Close() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_texture = nullptr, m_sdlRenderer = nullptr, m_window = nullptr;
}

void WindowBackend::SyncSize() {
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &dw, &dh);
    dw = std::max(dw, 1), dh = std::max(dh, 1);
    if (!m_renderer)
        m_renderer = std::make_unique<Renderer>(dw, dh);
    else if (m_renderer->width() == dw && m_renderer->height() == dh && m_texture)
        return;
    m_renderer->Resize(dw, dh);
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture =
        SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dw, dh);
    m_needsUpload = true;
}

void WindowBackend::Install() {
    Input::SetPump([this] { Pump(); });
    Input::EnsureInstalled();
    World::Get().renderHook = [this] { Present(); };
}

void WindowBackend::Pump() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    auto toCanvas = [&](int x, int y) {
        Vec2 device{float(x) * m_renderer->width() / std::max(ww, 1),
                    float(y) * m_renderer->height() / std::max(wh, 1)};
        return m_renderer->DeviceToCanvas(device);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_quit = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    SyncSize();
                    SDL_GetWindowSize(m_window, &ww, &wh);
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_needsUpload = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    SDL_CaptureMouse(SDL_TRUE);
                    Input::QueuePointerDown(toCanvas(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    SDL_CaptureMouse(SDL_FALSE);
                    Input::QueuePointerUp(toCanvas(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                Input::QueuePointerMove(toCanvas(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                Input::QueueWheel(toCanvas(mx, my), {flip * float(e.wheel.x), flip * float(e.wheel.y)});
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::QueueKeyDown(MapKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                Input::QueueKeyUp(MapKey(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

void WindowBackend::Present() {
    if (!m_sdlRenderer) return;
    bool drew = m_renderer->Render();
    // An unchanged frame is not presented again: the window keeps showing the last one, and
    // clearing, copying and presenting it was nearly all of an idle window's cost.
    if (!drew && !m_needsUpload) return;
    SDL_UpdateTexture(m_texture, nullptr, m_renderer->pixels(), m_renderer->stride());
    m_needsUpload = false;
    SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_sdlRenderer);
    SDL_RenderCopy(m_sdlRenderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_sdlRenderer);
    ++m_framesPresented;
}

void WindowBackend::WaitForNextFrame() {
    // The rest of the frame is spent blocked on the event queue (events stay queued for the
    // next frame's pump), so pacing is the same 60 Hz whether or not the frame was presented.
    const double freq = double(SDL_GetPerformanceFrequency());
    const Uint64 deadline = m_frameStart + Uint64(kFrameSeconds * freq);
    for (Uint64 now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        int ms = int(double(deadline - now) * 1000 / freq);
        if (ms <= 0) break;
        // An event ends the wait early; the remainder is then slept, not spun.
        if (SDL_WaitEventTimeout(nullptr, ms) == 1) {
            now = SDL_GetPerformanceCounter();
            if (now < deadline) SDL_Delay(Uint32(double(deadline - now) * 1000 / freq));
            break;
        }
    }
    m_frameStart = SDL_GetPerformanceCounter();
}

bool WindowBackend::Screenshot(const std::string& path) {
    m_renderer->Render();
    return m_renderer->WritePng(path);
}

}  // namespace host
