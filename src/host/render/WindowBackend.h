#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/render/Renderer.h"

struct SDL_Window;
struct _SDL_GameController;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

// The desktop window: portrait, resizable, letterboxed, drawn at the display's real pixel
// density. Its events feed Input; closing it asks the program to quit.
class WindowBackend {
public:
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Where the window opens: the remembered place when it still lies on a display (and no size
    // was asked for), else the asked size centred on the first display; never larger than that
    // display's usable area, keeping the phone's shape.
    static Place ChoosePlace(int w, int h, const Place* remembered, const std::vector<Place>& displays,
                             int minW, int minH);
    // The smallest window, as a fraction of the canvas, at which the game's smallest text is
    // still drawn at a readable size.
    static constexpr float kMinimumScale = 1.f / 3;
    // The desktop's name for the game's windows (X11 class, Wayland app id, the sound server's
    // application name) and the window icon, drawn from SVG text. Before DisplayAvailable: SDL
    // reads the class when the video driver starts. A name set in the environment wins.
    static void SetIdentity(const std::string& appId, const std::string& name, const std::string& iconSvg);
    // Whether a video driver can show windows here; touches no file.
    static bool DisplayAvailable();
    // A line that ends the game, in a message box, for a player who started it from a menu and
    // has no terminal to read. Waits until the box is closed; does nothing where no box can be
    // shown.
    static void ShowError(const std::string& line);
    WindowBackend();
    ~WindowBackend();
    // `windowScale` sizes the window as the canvas times it; 0 picks a size that fits the
    // screen. False (with a log line) when no window can be opened.
    bool Open(float windowScale, const std::string& title = "Keelstone");
    void Close();
    // Hooks the event pump into Input and the drawing into the frame loop.
    void Install();
    bool quitRequested() const { return m_quit; }
    // F11 and Alt+Enter: the whole screen (the desktop's own mode, the phone letterboxed) or back.
    void ToggleFullscreen();
    bool fullscreen() const;
    // Game controllers plugged in now.
    int controllers() const { return int(m_controllers.size()); }
    // Sleeps what is left of this 60 Hz frame (when the display's vsync did not already).
    void WaitForNextFrame();
    Renderer& renderer() { return *m_renderer; }
    bool Screenshot(const std::string& path);
    // Frames actually shown; an unchanged frame is not presented again.
    unsigned long long framesPresented() const { return m_framesPresented; }

private:
    void Pump();
    void Present();
    void ShowFrame();
    void SyncSize();
    void RememberPlace();
    void KeyDown(int sym, int mod, bool repeat);
    void ControllerButton(int button, bool down);
    void ControllerAxis(int axis, int value);
    std::vector<_SDL_GameController*> m_controllers;
    int m_stick[2] = {0, 0};  // the left stick's last direction on each axis: −1, 0 or 1
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    bool m_quit = false;
    bool m_needsUpload = true;
    unsigned long long m_frameStart = 0;
    unsigned long long m_framesPresented = 0;
    std::vector<uint32_t> m_pagePixels;  // the browser's copy of a frame, in the canvas's byte order
};

}  // namespace host
