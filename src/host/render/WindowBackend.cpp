/*
 * Shows the canvas in an SDL window, or on the page's canvas in the browser, and turns SDL's
 * events into input. Open makes the window and, through SyncSize, a Renderer whose surface has the
 * window's size in pixels; Install then hands Pump to Input and Present to World. Pump translates
 * the waiting events, Present has the Renderer draw and copies the pixels out when they changed or
 * m_needsUpload asks for it, and WaitForNextFrame paces the loop. Pump uses the window and the
 * Renderer without checking them, so Open must have succeeded before it runs. RememberPlace stores
 * the window's place in Prefs, where the next Open finds it.
 */
#include "host/render/WindowBackend.h"

#include <SDL.h>
#include <cairo.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/Log.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/RectTransform.h"

#ifdef __EMSCRIPTEN__
// clang-format off
// The frame onto the page's canvas, pixel for pixel. SDL's own window surface in the browser is
// the size in CSS pixels: at a pixel ratio of 2 it filled a quarter of the canvas.
EM_JS(void, keelstone_show_frame, (const void* rgba, int w, int h), {
    var frame = Module.keelstoneFrame;
    if (!frame || frame.width !== w || frame.height !== h) {
        // The image buffer is kept between frames; since its size is fixed when it is made, a
        // frame of another size needs a new one.
        Module.keelstoneContext = Module.canvas.getContext('2d');
        frame = Module.keelstoneFrame = Module.keelstoneContext.createImageData(w, h);
    }
    frame.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    Module.keelstoneContext.putImageData(frame, 0, 0);
});
// clang-format on
#endif

namespace host {

namespace {

// The ranges are mapped by distance from their first key, so KeyCode must keep digits, letters, F1
// to F12 and Keypad1 to Keypad9 consecutive: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2.
// Keypad 0 stands apart because SDL numbers it after keypad 9. A key with no counterpart becomes
// None.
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
        // Left and right modifiers become one key, so nothing past this point can tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::Alt;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return KeyCode::None;
    }
}

constexpr double kFrameSeconds = 1.0 / 60.0;

// A function-local static, so that SetIdentity can fill it before there is a window; Open reads it
// once the window exists.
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
#ifdef __EMSCRIPTEN__
    // The page shows its own icon.
    (void)window, (void)svg;
#else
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
    // The picture is scaled to fit this square, whatever size the SVG gives itself.
    const RsvgRectangle viewport{0, 0, kSize, kSize};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    g_object_unref(handle);
    // Cairo may hold back drawing; the flush completes it before the pixels are read straight from
    // memory.
    cairo_surface_flush(image);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        const unsigned char* from = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < kSize; ++y) {
            // Both surfaces may pad their rows, so each row is found by its own surface's stride
            // or pitch, not by the width.
            const auto* in = reinterpret_cast<const uint32_t*>(from + ptrdiff_t(y) * stride);
            auto* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(icon->pixels) +
                                                    ptrdiff_t(y) * icon->pitch);
            for (int x = 0; x < kSize; ++x) {
                // Undoes the premultiplying, with a / 2 added to round to nearest: red 64 at alpha
                // 128 gives (64 * 255 + 64) / 128 = 128. A fully transparent pixel gives 0 instead
                // of dividing by zero.
                const uint32_t p = in[x], a = p >> 24;
                const auto straight = [&](int shift) {
                    return a ? ((p >> shift & 0xFF) * 255 + a / 2) / a : 0;
                };
                out[x] = a << 24 | straight(16) << 16 | straight(8) << 8 | straight(0);
            }
        }
        // SDL keeps its own copy of the icon, so the surface can be freed straight after.
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    cairo_surface_destroy(image);
#endif
}

// Where the window was last, so that it opens there again.
constexpr const char* kPlaceKeys[4] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

// How far the stick must lean before it moves the ring, out of 32767.
constexpr int kStickThreshold = 16000;

// For rectangles larger than the margin, true when they share more than `margin` units both ways.
// With a margin of 64, a window at x = -500 and 540 wide reaches only 40 units into a display that
// starts at 0, and does not count.
bool Overlaps(const WindowBackend::Place& a, const WindowBackend::Place& b, int margin) {
    return a.x + margin < b.x + b.w && b.x + margin < a.x + a.w && a.y + margin < b.y + b.h &&
           b.y + margin < a.y + a.h;
}

// Usable bounds leave out space the system reserves, such as a task bar. Displays that cannot be
// queried or have no area are skipped, so the list can be empty; ChoosePlace copes with that.
std::vector<WindowBackend::Place> Displays() {
    std::vector<WindowBackend::Place> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

// Call this before Open, which takes the icon from here. The final 0 given to setenv leaves a
// value already in the environment as it is.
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

// The box has no parent window, so it can be shown before Open or after it failed. When no box can
// be shown, the reason goes to the log.
void WindowBackend::ShowError(const std::string& line) {
    int shown = 0;
    {
        // The inner scope destroys `quiet` before anything is logged.
        QuietLibraries quiet;
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AppName().c_str(), line.c_str(), nullptr);
    }
    if (shown != 0) Log::Info(std::string("No message box: ") + SDL_GetError());
}

// The remembered place wins if it is no smaller than the minimum, overlaps a display and has its
// top edge within that display's height. Otherwise a w x h window is centred on the first display,
// shrunk in proportion if it is too large.
WindowBackend::Place WindowBackend::ChoosePlace(int w, int h, const Place* remembered,
                                                const std::vector<Place>& displays, int minW, int minH) {
    // The title bar must stay within reach: a good part of the window on some display.
    if (remembered && remembered->w >= minW && remembered->h >= minH)
        for (const Place& d : displays)
            if (Overlaps(*remembered, d, 64) && remembered->y >= d.y && remembered->y < d.y + d.h) {
                // The position stays as remembered; only the size is cut to the display, which may
                // have become smaller since.
                Place p = *remembered;
                p.w = std::min(p.w, d.w), p.h = std::min(p.h, d.h);
                return p;
            }
    Place d = displays.empty() ? Place{0, 0, w, h} : displays.front();
    // The new width is worked out before h is overwritten, since it needs the old height. A 540 x
    // 1080 window on a 1920 x 1000 display becomes 500 x 1000, then is centred at x = (1920 - 500)
    // / 2 = 710.
    if (h > d.h) w = int(std::lround(double(w) * d.h / h)), h = d.h;
    if (w > d.w) h = int(std::lround(double(h) * d.w / w)), w = d.w;
    // The minimum takes precedence over fitting. If the window is then larger than the display,
    // max(0, ...) below pins it to the display's top-left, so that the title bar is not pushed off
    // above.
    w = std::max(w, minW), h = std::max(h, minH);
    return {d.x + std::max(0, (d.w - w) / 2), d.y + std::max(0, (d.h - h) / 2), w, h};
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
    // A variable that is set but empty counts as not asked for.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        // Balances the SDL_InitSubSystem above, as SDL counts these calls.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Left initialised: the window opens on it next.
    return true;
}

// A positive windowScale fixes the size and ignores the remembered place; zero or less uses that
// place, or a size fitted to the first display. False means there is no usable window, and the
// reason has been logged.
bool WindowBackend::Open(float windowScale, const std::string& title) {
    bool ok = false;
    {
        QuietLibraries quiet;
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // Pads are welcome but not needed: plugging one in later is seen too.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (!ok) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    // Noted now because windowScale is overwritten just below.
    const bool sizeAsked = windowScale > 0;
    if (windowScale <= 0) {
        SDL_Rect usable;
        // Kept if the display cannot be queried. Otherwise the window takes up to 90% of the
        // usable area and never exceeds full scale: a 1080 x 2160 canvas on 1920 x 1080 gives
        // min(1, 0.45, 1.6) = 0.45, a window of 486 x 972.
        windowScale = 0.4f;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
            windowScale = std::min({1.f, 0.9f * usable.h / kCanvasHeight, 0.9f * usable.w / kCanvasWidth});
    }
    const int minW = int(std::lround(kCanvasWidth * kMinimumScale));
    const int minH = int(std::lround(kCanvasHeight * kMinimumScale));
    const Place saved{Prefs::GetInt(kPlaceKeys[0]), Prefs::GetInt(kPlaceKeys[1]),
                      Prefs::GetInt(kPlaceKeys[2]), Prefs::GetInt(kPlaceKeys[3])};
    const Place place = ChoosePlace(int(std::lround(kCanvasWidth * windowScale)),
                                    int(std::lround(kCanvasHeight * windowScale)),
                                    sizeAsked ? nullptr : &saved, Displays(), minW, minH);
    // Cairo draws every frame on the CPU, so a GPU renderer would only add a copy; making its
    // context (and SDL's test context for a window surface) took most of the first frame's time.
    // SDL_RENDER_DRIVER in the environment still picks another.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window) SetWindowIcon(m_window, IconSvg());
    if (!m_window) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    // The same minimum that ChoosePlace was given, so the window does not open smaller than it can
    // be dragged.
    SDL_SetWindowMinimumSize(m_window, minW, minH);
#ifdef __EMSCRIPTEN__
    // The page shows each frame itself (ShowFrame); SDL keeps the canvas's size and its events.
    SyncSize();
    m_frameStart = SDL_GetPerformanceCounter();
    return true;
#endif
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, 0);
    // The first attempt follows the driver hint, which the environment may override; if that
    // driver fails, software is asked for outright.
    if (!m_sdlRenderer) m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdlRenderer) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        Close();
        return false;
    }
    // Has to follow the SDL renderer's creation, because it asks that renderer for its output
    // size. It also makes m_renderer, which Pump and Screenshot dereference.
    SyncSize();
    m_frameStart = SDL_GetPerformanceCounter();
    return true;
}

// Does nothing in fullscreen, so the stored place is that of the ordinary window. Only values that
// differ are written.
void WindowBackend::RememberPlace() {
    if (!m_window || fullscreen()) return;
    // In the order of kPlaceKeys: x, y, width, height. Open reads them back in the same order.
    int v[4] = {};
    SDL_GetWindowPosition(m_window, &v[0], &v[1]);
    SDL_GetWindowSize(m_window, &v[2], &v[3]);
    for (int i = 0; i < 4; ++i)
        if (Prefs::GetInt(kPlaceKeys[i]) != v[i]) Prefs::SetInt(kPlaceKeys[i], v[i]);
}

// SDL's desktop fullscreen flag includes the plain fullscreen bit, so a nonzero result covers both
// kinds.
bool WindowBackend::fullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowBackend::ToggleFullscreen() {
    if (!m_window) return;
    // Must come before the switch: once fullscreen, RememberPlace returns without saving.
    if (!fullscreen()) RememberPlace();
    if (SDL_SetWindowFullscreen(m_window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Fullscreen refused: ") + SDL_GetError());
    SyncSize();
}

// The window's own shortcuts are taken here and do not reach Input as key presses; the rest are
// mapped and queued.
void WindowBackend::KeyDown(int sym, int mod, bool repeat) {
    // Holding a key is one press. Without this, holding F11 would flip fullscreen on and off.
    if (repeat) return;
    if (sym == SDLK_q && (mod & KMOD_CTRL)) {
        m_quit = true;  // as closing the window: the game saves on the way out
        return;
    }
    if (sym == SDLK_F11 || (sym == SDLK_RETURN && (mod & KMOD_ALT))) return ToggleFullscreen();
    Input::QueueKeyDown(MapKey(sym));
}

// Pad buttons become the keys that already steer the focus ring, so a pad follows the same path as
// the keyboard. Buttons not listed leave before anything is queued.
void WindowBackend::ControllerButton(int button, bool down) {
    KeyCode key = KeyCode::None;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = KeyCode::UpArrow;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = KeyCode::DownArrow;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = KeyCode::LeftArrow;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = KeyCode::RightArrow;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            key = KeyCode::Return;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            key = KeyCode::Escape;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            key = KeyCode::Menu;
            break;
        default:
            return;
    }
    down ? Input::QueueKeyDown(key) : Input::QueueKeyUp(key);
}

// SDL reports many positions during one lean, so a key is pressed only when the direction changes.
// On the x axis 9000, 20000, 30000, 5000 reads as 0, 1, 1, 0 and gives a single RightArrow, at
// 20000. Swinging directly to the other side counts as a new step.
void WindowBackend::ControllerAxis(int axis, int value) {
    const int i = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : axis == SDL_CONTROLLER_AXIS_LEFTY ? 1 : -1;
    if (i < 0) return;
    const int dir = value > kStickThreshold ? 1 : value < -kStickThreshold ? -1 : 0;
    if (dir == m_stick[i]) return;
    // The return to centre is stored too; otherwise a second lean to the same side would look
    // unchanged and be dropped.
    m_stick[i] = dir;
    // A lean is one step of the ring, as one press of the d-pad.
    if (dir == 0) return;
    const KeyCode key = i == 0 ? (dir > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                               : (dir > 0 ? KeyCode::DownArrow : KeyCode::UpArrow);
    Input::PressKey(key);
}

// The place is saved first, while the window still exists, and the SDL objects go in reverse order
// of creation: texture, renderer, window. Clearing the pointers and the list lets a second call,
// such as the destructor's after an explicit Close, do nothing.
void WindowBackend::Close() {
    RememberPlace();
    for (SDL_GameController* c : m_controllers) SDL_GameControllerClose(c);
    m_controllers.clear();
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_texture = nullptr, m_sdlRenderer = nullptr, m_window = nullptr;
}

// Brings the Renderer, and on the desktop the texture, to the window's size in pixels, which on a
// high-density display is larger than its size in window units. Returns early when nothing
// changed.
void WindowBackend::SyncSize() {
    int dw = 0, dh = 0;
#ifdef __EMSCRIPTEN__
    SDL_GetWindowSizeInPixels(m_window, &dw, &dh);
    // There is no texture in the browser, so the size alone decides.
    const bool shown = true;
#else
    SDL_GetRendererOutputSize(m_sdlRenderer, &dw, &dh);
    const bool shown = m_texture != nullptr;
#endif
    dw = std::max(dw, 1), dh = std::max(dh, 1);
    if (!m_renderer)
        m_renderer = std::make_unique<Renderer>(dw, dh);
    else if (m_renderer->width() == dw && m_renderer->height() == dh && shown)
        return;
    // Returns at once for a Renderer made just above, whose size already matches; that case comes
    // through here to get its texture.
    m_renderer->Resize(dw, dh);
#ifndef __EMSCRIPTEN__
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture =
        SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dw, dh);
#endif
    // The new texture holds no picture yet, so the next Present must fill it.
    m_needsUpload = true;
}

// Both hooks capture `this`, so the backend must stay alive, at the same address, for as long as
// Input or World may call them.
void WindowBackend::Install() {
    Input::SetPump([this] { Pump(); });
    Input::EnsureInstalled();
    World::Get().renderHook = [this] { Present(); };
}

void WindowBackend::Pump() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    auto toCanvas = [&](int x, int y) {
        // Mouse positions come in window units and are scaled to device pixels first: in a window
        // 540 wide with a surface 1080 wide, x = 100 becomes 200. The max guards against dividing
        // by a zero size.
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
                    // Read again so that mouse events later in the same batch are converted with
                    // the new size.
                    SDL_GetWindowSize(m_window, &ww, &wh);
                    m_needsUpload = true;  // a resized canvas starts out blank
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_needsUpload = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // While captured, the mouse is still reported outside the window, so a drag
                    // that ends there still gets its pointer up.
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
                // With flipped scrolling SDL reports the opposite sign; multiplying by -1 restores
                // the usual one.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                int mx = 0, my = 0;
                // The pointer's current position decides where on the canvas the wheel acts.
                SDL_GetMouseState(&mx, &my);
                Input::QueueWheel(toCanvas(mx, my), {flip * float(e.wheel.x), flip * float(e.wheel.y)});
                break;
            }
            case SDL_KEYDOWN:
                KeyDown(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, while on removal it is an instance id; that is
                // why the removal below compares joystick instance ids. SDL also sends this event
                // for pads connected at the start.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    m_controllers.push_back(c);
                    Log::Info(std::string("Game controller: ") +
                              (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // The predicate closes the pad before its pointer is erased, so Close will not
                // close it a second time.
                std::erase_if(m_controllers, [&](SDL_GameController* c) {
                    const bool gone =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
                    if (gone) SDL_GameControllerClose(c);
                    return gone;
                });
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                ControllerAxis(e.caxis.axis, e.caxis.value);
                break;
            case SDL_KEYUP:
                Input::QueueKeyUp(MapKey(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

// Runs as World's render hook and does nothing until Open has made what it draws with.
void WindowBackend::Present() {
#ifdef __EMSCRIPTEN__
    if (!m_renderer) return;
#else
    if (!m_sdlRenderer) return;
#endif
    // Called on every frame, even when an upload is already due, because it also runs the layout
    // pass. If the window was merely exposed, it returns false and the surface's existing picture
    // is shown again.
    bool drew = m_renderer->Render();
    // An unchanged frame is not presented again: the window keeps showing the last one, and
    // clearing, copying and presenting it was nearly all of an idle window's cost.
    if (!drew && !m_needsUpload) return;
    ShowFrame();
    m_needsUpload = false;
    ++m_framesPresented;
}

void WindowBackend::ShowFrame() {
#ifdef __EMSCRIPTEN__
    // Cairo's words are 0xAARRGGBB; the canvas takes bytes R, G, B, A.
    const int w = m_renderer->width(), h = m_renderer->height();
    // Packed without row padding, as the page's image data expects; Cairo's rows are stepped by
    // their stride instead.
    m_pagePixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* in =
            reinterpret_cast<const uint32_t*>(m_renderer->pixels() + ptrdiff_t(y) * m_renderer->stride());
        uint32_t* out = m_pagePixels.data() + ptrdiff_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            // Alpha and green stay put while red and blue swap: 0xFF112233 becomes 0xFF332211,
            // which little-endian memory holds as the bytes 11 22 33 FF.
            out[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
    }
    keelstone_show_frame(m_pagePixels.data(), w, h);
#else
    // The texture has the layout of Cairo's ARGB32 pixels and the size of the surface, so rows are
    // copied without conversion and drawn one to one.
    SDL_UpdateTexture(m_texture, nullptr, m_renderer->pixels(), m_renderer->stride());
    SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_sdlRenderer);
    SDL_RenderCopy(m_sdlRenderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_sdlRenderer);
#endif
}

void WindowBackend::WaitForNextFrame() {
    // The rest of the frame is spent blocked on the event queue (events stay queued for the
    // next frame's pump), so pacing is the same 60 Hz whether or not the frame was presented.
    const double freq = double(SDL_GetPerformanceFrequency());
    // Counted from the end of the previous wait, so the frame's own work uses up part of the time:
    // after 6 ms of work, about 10 ms are left to wait. If the work overran, the loop is skipped.
    const Uint64 deadline = m_frameStart + Uint64(kFrameSeconds * freq);
    for (Uint64 now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        int ms = int(double(deadline - now) * 1000 / freq);
        // Less than a millisecond is left; a zero timeout would return at once and keep the loop
        // spinning.
        if (ms <= 0) break;
        // An event ends the wait early; the remainder is then slept, not spun.
        if (SDL_WaitEventTimeout(nullptr, ms) == 1) {
            now = SDL_GetPerformanceCounter();
            // The event is still queued, so another wait would end immediately; a plain delay uses
            // up the rest.
            if (now < deadline) SDL_Delay(Uint32(double(deadline - now) * 1000 / freq));
            break;
        }
    }
    // Taken from the clock, not the deadline, so a late frame is not followed by a burst of short
    // ones to catch up.
    m_frameStart = SDL_GetPerformanceCounter();
}

// Renders first, so the picture shows the tree as it is now and not as last presented. False means
// the file could not be written. Needs the Renderer that Open makes.
bool WindowBackend::Screenshot(const std::string& path) {
    m_renderer->Render();
    return m_renderer->WritePng(path);
}

}  // namespace host
