// The keelstone program: reads the command line, sets up the host and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "host/HeadlessRunner.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"

namespace {

struct Options {
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    float fixedDt = 1.f / 60.f;
    float timeScale = 1.f;
    std::optional<uint32_t> seed;
    std::optional<double> maxSeconds;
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

    host::HeadlessRunner runner(o.fixedDt);
    while (true) {
        if (o.maxSeconds && host::Time::time >= *o.maxSeconds) return 3;
        runner.Frame();
        if (!o.maxSeconds && o.headless && host::Time::frameCount > 0) return 0;
    }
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
