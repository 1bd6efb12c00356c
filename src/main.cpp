// The keelstone program: reads the command line, sets up the host and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <chrono>

#include "host/HeadlessRunner.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/audio/Audio.h"
#include "host/render/HeadlessBackend.h"
#include "host/render/WindowBackend.h"
#include "host/ui/Gallery.h"

namespace {

struct Options {
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    float fixedDt = 1.f / 60.f;
    float timeScale = 1.f;
    std::optional<uint32_t> seed;
    std::optional<double> maxSeconds;
    std::string screenshot;
    std::optional<double> screenshotAt;
    float windowScale = 0;  // 0: fit the screen (window), 0.5 (headless)
    std::string scene;
};

// The one place that defines the command line.
void DefineOptions(CLI::App& app, Options& o) {
    app.add_option("--data-dir", o.dataDir, "Persistent data directory (default $XDG_DATA_HOME/keelstone)");
    app.add_option("--assets", o.assetsDir, "Assets folder holding Keelstone_db_v1.db, pictures and sounds");
    app.add_flag("--headless", o.headless, "No window and no audio device; frames stepped as fast as possible");
    app.add_option("--fixed-dt", o.fixedDt, "Frame duration in seconds")->check(CLI::Range(0.0001, 1.0));
    app.add_option("--time-scale", o.timeScale, "Initial time scale of the game clock")->check(CLI::Range(0.0, 10000.0));
    app.add_option("--seed", o.seed, "Seed of the shared random source");
    app.add_option("--max-seconds", o.maxSeconds, "Stop after this many seconds of game time (exit code 3)")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE at exit");
    app.add_option("--screenshot-at", o.screenshotAt,
                   "Take the --screenshot at this game time instead (headless runs then exit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--window-scale", o.windowScale, "Window size as a fraction of the 1080 x 2160 canvas")
        ->check(CLI::Range(0.05, 4.0));
    app.add_option("--scene", o.scene, "Scene to start in (default \"Start\" when the game has one)");
}

// Headless: fixed frames as fast as possible. Without --max-seconds or --screenshot-at it runs
// one frame. Returns the exit code.
int RunHeadless(const Options& o) {
    host::HeadlessBackend backend(o.windowScale > 0 ? o.windowScale : 0.5f);
    backend.Install();
    host::HeadlessRunner runner(o.fixedDt);
    bool shot = false, shotOk = true;
    int code = 0;
    while (true) {
        if (o.maxSeconds && host::Time::time >= *o.maxSeconds) {
            code = 3;
            break;
        }
        runner.Frame();
        if (o.screenshotAt && !shot && host::Time::time >= *o.screenshotAt - 1e-9) {
            if (!o.screenshot.empty()) shotOk = backend.Screenshot(o.screenshot);
            shot = true;
            if (!o.maxSeconds) break;
        }
        if (!o.maxSeconds && !o.screenshotAt) break;
    }
    if (!o.screenshot.empty() && !shot) shotOk = backend.Screenshot(o.screenshot);
    return shotOk ? code : 1;
}

// The window: real time, 60 Hz; closing the window ends the run with 0.
int RunWindow(const Options& o) {
    host::WindowBackend window;
    if (!window.Open(o.windowScale)) {
        std::cerr << "keelstone: no window could be opened (try --headless)\n";
        return 1;
    }
    host::Audio::Open();
    window.Install();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = o.fixedDt;
    bool shot = false;
    int code = 0;
    while (!window.quitRequested()) {
        if (o.maxSeconds && host::Time::time >= *o.maxSeconds) {
            code = 3;
            break;
        }
        host::World::Get().Step(dt);
        if (o.screenshotAt && !shot && host::Time::time >= *o.screenshotAt - 1e-9 && !o.screenshot.empty())
            shot = window.Screenshot(o.screenshot) || true;  // taken or logged; not retried
        window.WaitForNextFrame();
        auto now = Clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    if (!o.screenshot.empty() && !shot) window.Screenshot(o.screenshot);
    host::Audio::Close();
    window.Close();
    return code;
}

// Exit codes: 0 finished, 1 failure, 2 bad arguments or folders, 3 --max-seconds reached.
int Run(const Options& o) {
    namespace fs = std::filesystem;
    std::string data = o.dataDir.empty() ? host::Storage::DefaultDataPath() : o.dataDir;
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec || !fs::is_directory(data)) {
        std::cerr << "keelstone: cannot use the data directory " << data << "\n";
        return 2;
    }
    host::Storage::SetDataPath(data);
    std::string assets = o.assetsDir.empty() ? host::Storage::DefaultAppDataPath() : o.assetsDir;
    if (!fs::is_directory(assets)) {
        std::cerr << "keelstone: the assets folder " << assets << " does not exist\n";
        return 2;
    }
    host::Storage::SetAppDataPath(assets);
    host::Log::SetFile(data + "/keelstone.log");
    if (o.seed) host::Random::Seed(*o.seed);
    host::Time::timeScale = o.timeScale;

    host::RegisterUiGallery();
    std::string scene = o.scene;
    if (scene.empty() && host::SceneManager::Has("Start")) scene = "Start";
    if (!scene.empty()) {
        if (!host::SceneManager::Has(scene)) {
            std::cerr << "keelstone: there is no scene named " << scene << "\n";
            return 2;
        }
        host::SceneManager::LoadScene(scene);
    }
    return o.headless ? RunHeadless(o) : RunWindow(o);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Keelstone: a life on a phone, one story at a time."};
    Options options;
    DefineOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "keelstone: " << e.what() << "\n";
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        host::Log::Error(std::string("keelstone: ") + e.what());
        return 1;
    }
}
