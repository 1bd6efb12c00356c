// The keelstone program: reads the command line, sets up the host and runs the frame loop.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KeelstoneIcon.h"
#include "ManPage.h"
#include "database/ShippedDatabase.h"
#include "database/StorageTrouble.h"
#include "host/DataLock.h"
#include "host/HeadlessRunner.h"
#include "host/Language.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Random.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/audio/Audio.h"
#include "host/render/HeadlessBackend.h"
#include "host/render/WindowBackend.h"
#include "host/speech/Speech.h"
#include "host/ui/Gallery.h"
#include "layouts/GameScenes.h"
#include "layouts/LivePreviewLayout.h"
#include "player/AutoPlayer.h"
#include "shell/ReadAloud.h"
#include "shell/Transcript.h"
#include "start/LivePreview.h"
#include "start/StoryShelf.h"
#include "story/PackRules.h"
#ifdef KEELSTONE_LIVE_PREVIEW
#include "FolderPack.h"
#endif
#ifdef __EMSCRIPTEN__
#include <functional>

#include "host/WebPage.h"
#endif

namespace {

// When the program began, for the first frame's time in the log.
const auto g_programStart = std::chrono::steady_clock::now();
// Whether a line that ends the run also goes into a message box (a window could be shown).
bool g_showErrors = false;

// The one line that ends a run early: on stderr, and in a message box for a player who started the
// game from a menu and has no terminal to read.
int Refuse(const std::string& line, int code = 2) {
    std::cerr << line << "\n";
    if (g_showErrors) host::WindowBackend::ShowError(line);
    return code;
}

struct Options {
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    float fixedDt = 1.f / 60.f;
    bool fixedDtGiven = false;  // a window then steps it too, for reproducible runs
    float timeScale = 1.f;
    std::optional<uint32_t> seed;
    std::optional<double> maxSeconds;
    std::string screenshot;
    std::optional<double> screenshotAt;
    float windowScale = 0;  // 0: fit the screen (window), 0.5 (headless)
    std::string scene;
    std::optional<int> newGame;
    bool continueGame = false;
    std::string autoplay;
    bool byKeys = false;
    bool readAloud = false;
    bool quitAtEnd = false;
    std::string transcript;
    std::string lang;
    bool verbose = false;
    bool quiet = false;
    bool manPage = false;
    std::string story;
    bool watch = false;
};

// The one place that defines the command line.
void DefineOptions(CLI::App& app, Options& o) {
    app.add_option("--data-dir", o.dataDir,
                   "Keep the saved game, preferences and log all in DIR (default: the desktop's folders, "
                   "$XDG_DATA_HOME/keelstone and the like)")
        ->type_name("DIR");
    app.add_option("--assets", o.assetsDir, "Assets folder holding Keelstone_db_v1.db, pictures and sounds")
        ->type_name("DIR");
    app.add_flag("--headless", o.headless,
                 "No window and no audio device; frames stepped as fast as possible");
    app.add_option("--fixed-dt", o.fixedDt,
                   "Frame duration in seconds (default 1/60); given with a window, every frame steps it")
        ->check(CLI::Range(0.0001, 1.0))
        ->each([&o](const std::string&) { o.fixedDtGiven = true; });
    app.add_option("--time-scale", o.timeScale,
                   "Initial time scale of the game clock (the keys 1, 2, 3 change it)")
        ->check(CLI::Range(0.0, 10000.0));
    app.add_option("--seed", o.seed, "Seed of the shared random source");
    app.add_option("--max-seconds", o.maxSeconds, "Stop after this many seconds of game time (exit code 3)")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE at exit")
        ->type_name("FILE");
    app.add_option("--screenshot-at", o.screenshotAt,
                   "Take the --screenshot at this game time instead (headless runs then exit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--window-scale", o.windowScale,
                   "Window size as a fraction of the 1080 x 2160 canvas (a window is at least 1/3)")
        ->check(CLI::Range(0.05, 4.0));
    app.add_option("--scene", o.scene, "Scene to start in (default \"Start\", the start page)");
    auto* newGame = app.add_option("--new-game", o.newGame,
                                   "On the start page, choose and confirm profile ID as a player would "
                                   "(the stored game is wiped)");
    newGame->type_name("ID");
    app.add_option("--story", o.story,
                   "Also offer the lives of this story pack (a .keelstone file) on the start page; "
                   "--new-game then names its life ID")
        ->type_name("FILE");
    app.add_flag("--watch", o.watch,
                 "With --story DIR (a story folder, not a pack): build it, play it, and build it again "
                 "whenever a file of it is saved, restarting the situation being played");
    auto* continueGame = app.add_flag("--continue", o.continueGame,
                                      "On the start page, continue the stored game as a player would");
    newGame->excludes(continueGame);
    app.add_option("--autoplay", o.autoplay,
                   "A built-in player plays the story through the interface, choosing replies by "
                   "POLICY: first, second or random (seeded by --seed)")
        ->type_name("POLICY")
        ->check(CLI::IsMember({"first", "second", "random"}));
    app.add_flag("--by-keys", o.byKeys,
                 "The built-in player uses the keyboard alone: Tab and arrows, Enter, Escape");
    app.add_flag("--read-aloud", o.readAloud,
                 "Read the game aloud (V toggles it; headless runs only write what would be said)");
    app.add_flag("--quit-at-end", o.quitAtEnd, "Exit once the ending banner has been shown");
    app.add_option("--transcript", o.transcript,
                   "Append one JSON object per line to FILE for each thing a player would notice")
        ->type_name("FILE");
    app.add_option("--lang", o.lang,
                   "Show the interface in CODE (en, es, or the pseudo-languages en-XA and ar-XB) for this "
                   "run, whatever Settings holds")
        ->type_name("CODE");
    auto* verbose = app.add_flag("-v,--verbose", o.verbose,
                                 "Show every log line on the terminal (the log file always has them)");
    app.add_flag("-q,--quiet", o.quiet, "Show nothing on the terminal but a reason to stop")
        ->excludes(verbose);
    app.set_version_flag("--version", std::string("keelstone ") + KEELSTONE_VERSION,
                         "Print the version and exit");
    // The build writes keelstone(6) with this, from this very table.
    app.add_flag("--man-page", o.manPage, "Print the manual page in roff and exit")->group("");
}

// How a run ends, looked at before every frame. The built-in player, when there is one, has the
// last word on when the ending has been seen: it taps the ending banner first.
struct EndWatch {
    AutoPlayer* player = nullptr;
    bool endingSeen = false;
    int troubleFrames = 0;  // frames the storage trouble has been on screen

    std::optional<int> Verdict(const Options& o) {
        if (player && !player->Failure().empty()) {
            std::cerr << "keelstone: " << player->Failure() << "\n";
            return 2;
        }
        // A playing built-in player has seen the ending once it has tapped the banner and looked;
        // the banner may be gone again by then.
        const bool playing = player && player->policy != AutoPlayer::ReplyPolicy::None;
        endingSeen = endingSeen || (playing ? player->Finished() : AutoPlayer::EndingBannerShown());
        // A saved game that cannot be read, or writes that stay refused: a run meant to reach the
        // ending says why it cannot, instead of waiting for ever.
        troubleFrames = DataBank::StorageTrouble::Active() ? troubleFrames + 1 : 0;
        if (o.quitAtEnd && o.headless && troubleFrames > 2 &&
            (DataBank::StorageTrouble::Fatal() || DataBank::StorageTrouble::SecondsActive() > 10))
            return 1;
        if (o.quitAtEnd && endingSeen) return 0;
        if (o.maxSeconds && host::Time::time >= *o.maxSeconds) return endingSeen ? 0 : 3;
        return std::nullopt;
    }
};

// Headless: fixed frames as fast as possible, until the first of --max-seconds, the ending
// (--quit-at-end) or the --screenshot-at time. With none of them it runs one frame.
int RunHeadless(const Options& o, EndWatch& watch) {
    host::HeadlessBackend backend(o.windowScale > 0 ? o.windowScale : 0.5f);
    backend.Install();
    host::HeadlessRunner runner(o.fixedDt);
    const bool runs = o.maxSeconds || o.quitAtEnd || o.screenshotAt;
    bool shot = false, shotOk = true;
    int code = 0;
    while (true) {
        if (std::optional<int> verdict = watch.Verdict(o)) {
            code = *verdict;
            break;
        }
        runner.Frame();
        if (o.screenshotAt && !shot && host::Time::time >= *o.screenshotAt - 1e-9) {
            if (!o.screenshot.empty()) shotOk = backend.Screenshot(o.screenshot);
            shot = true;
            if (!o.maxSeconds && !o.quitAtEnd) break;
        }
        if (!runs) break;
    }
    if (!o.screenshot.empty() && !shot) shotOk = backend.Screenshot(o.screenshot);
    return shotOk ? code : 1;
}

// The window: paced at 60 Hz, stepping real frame times (or --fixed-dt when given); closing the
// window ends the run with 0.
struct WindowRun {
    using Clock = std::chrono::steady_clock;
    WindowRun(const Options& options, const EndWatch& endWatch) : o(options), watch(endWatch) {}
    Options o;
    EndWatch watch;
    host::WindowBackend window;
    Clock::time_point last = Clock::now();
    float dt = o.fixedDt;
    bool shot = false;

    // One frame; the exit code once the run is over.
    std::optional<int> Frame() {
        if (window.quitRequested()) return 0;
        if (std::optional<int> verdict = watch.Verdict(o)) return verdict;
        host::World::Get().Step(dt);
        // The audio device takes a tenth of a second to open: after the first frame is shown.
        if (host::Time::frameCount == 1) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - g_programStart).count();
            char line[80];
            std::snprintf(line, sizeof line, "First frame shown %.0f ms after start", ms);
            host::Log::Info(line);
            host::Audio::Open();
            host::Speech::OpenVoice();
        }
        if (o.screenshotAt && !shot && host::Time::time >= *o.screenshotAt - 1e-9 && !o.screenshot.empty())
            shot = window.Screenshot(o.screenshot) || true;  // taken or logged; not retried
        return std::nullopt;
    }
    // The next frame's time step.
    void Measure() {
        auto now = Clock::now();
        dt = o.fixedDtGiven ? o.fixedDt : std::chrono::duration<float>(now - last).count();
        last = now;
    }
    void Finish() {
        if (!o.screenshot.empty() && !shot) window.Screenshot(o.screenshot);
        host::Speech::CloseVoice();
        host::Audio::Close();
        window.Close();
    }
};

int RunWindow(const Options& o, EndWatch& watch) {
    WindowRun run(o, watch);
    if (!run.window.Open(o.windowScale))
        return Refuse("keelstone: no window could be opened (run with --headless to play without one)", 1);
    run.window.Install();
    std::optional<int> code;
    while (!(code = run.Frame())) {
        run.window.WaitForNextFrame();
        run.Measure();
    }
    run.Finish();
    return *code;
}

#ifdef __EMSCRIPTEN__
// The page: the browser paces the frames; the files each frame changed are written back to the
// browser's storage after it. `finish` ends the run as Run() does on the desktop.
[[noreturn]] void RunInPage(const Options& o, EndWatch& watch, std::function<int(int)> finish) {
    auto* run = new WindowRun(o, watch);
    if (!run->window.Open(o.windowScale)) host::WebPage::Exit(finish(1));
    run->window.Install();
    // The write-back of what the step wrote starts before the frame is drawn: the browser stores
    // it while the page draws.
    std::function<void()>& draw = host::World::Get().renderHook;
    draw = [present = std::move(draw)] {
        host::WebPage::SyncStorage();
        present();
    };
    // Refused storage stays named: the game's own writes succeed in memory and would clear it.
    const std::string refusal = host::WebPage::StorageRefusal();
    // A write-back that failed holds the story (the notice stops the clock) until one succeeds.
    host::WebPage::RunFrames([run, finish, refusal, syncFailed = false]() mutable {
        using DataBank::StorageTrouble;
        if (!refusal.empty())
            StorageTrouble::Report(StorageTrouble::Kind::Unwritable,
                                   "the browser keeps no saves: " + refusal);
        const std::optional<int> code = run->Frame();
        const std::string failed = host::WebPage::SyncStorage();
        if (!failed.empty())
            StorageTrouble::Report(StorageTrouble::Kind::Unwritable,
                                   "the browser did not keep the saves: " + failed);
        else if (syncFailed && !StorageTrouble::Fatal())
            StorageTrouble::Clear();
        syncFailed = !failed.empty();
        if (!code) {
            run->Measure();
            return true;
        }
        run->Finish();
        host::WebPage::Exit(finish(*code));
    });
}
#endif

// Something the player would otherwise do by hand on the start page, or the whole game: a
// player object that outlives every scene change.
AutoPlayer* AddPlayer(const Options& o) {
    if (o.autoplay.empty() && !o.newGame && !o.continueGame) return nullptr;
    host::Object* holder = host::Object::Create("AutoPlayer");
    host::DontDestroyOnLoad(holder);
    auto* player = holder->AddComponent<AutoPlayer>();
    player->policy = AutoPlayer::ParsePolicy(o.autoplay).value_or(AutoPlayer::ReplyPolicy::None);
    if (o.newGame) {
        player->start = AutoPlayer::StartChoice::NewGame;
        player->profileId = *o.newGame;
        player->storyPack = StoryShelf::storyFile;
    } else if (o.continueGame) {
        player->start = AutoPlayer::StartChoice::Continue;
    }
    player->byKeys = o.byKeys;
    player->seed = o.seed ? *o.seed : std::random_device{}();
    return player;
}

// The story compiler, in the desktop build only: the browser's page has no folders to watch.
LivePreview::Builder LivePreviewBuilder() {
#ifdef KEELSTONE_LIVE_PREVIEW
    return [](const std::string& folder, const std::string& output) {
        std::vector<std::string> lines;
        for (const content::Diagnostic& d : content::BuildFolderPack(folder, output, KEELSTONE_VERSION))
            lines.push_back(content::Diagnostics::Format(d));
        return lines;
    };
#else
    return nullptr;
#endif
}

// An object that outlives every scene change watches the folder; its first build runs now.
void StartLivePreview(const std::string& folder) {
    host::Object* holder = host::Object::Create("LivePreview");
    host::DontDestroyOnLoad(holder);
    auto* preview = holder->AddComponent<LivePreview>();
    preview->folder = folder;
    preview->pack = StoryShelf::storyFile;
    preview->build = LivePreviewBuilder();
    preview->notice = LivePreviewNoticePrefab();
    preview->Begin();
}

// One copy per data folder: taken before any other file is touched, held until the process ends.
std::optional<int> LockDataFolder(const std::string& dir) {
    static std::unique_ptr<host::DataLock> lock;
    lock = std::make_unique<host::DataLock>(dir);
    switch (lock->state()) {
        case host::DataLock::State::Held:
        case host::DataLock::State::ReadOnly:
            return std::nullopt;
        case host::DataLock::State::Busy:
            return Refuse("Keelstone is already running with this data folder.");
        default:
            return Refuse("keelstone: cannot use the data directory " + dir + ": " + lock->error());
    }
}

// The folders of this run, locked, with any file of an older layout moved in; `moved` gets a log
// line for each file moved.
std::optional<int> PrepareFolders(const host::StorageLayout& layout, std::vector<std::string>& moved) {
    namespace fs = std::filesystem;
    if (layout.data.empty())
        return Refuse(
            "keelstone: no home folder was found (HOME is unset and the account has none); "
            "give one with --data-dir");
    std::error_code ec;
    fs::create_directories(layout.data, ec);
    if (ec || !fs::is_directory(layout.data))
        return Refuse("keelstone: cannot use the data directory " + layout.data +
                      (ec ? ": " + ec.message() : std::string()));
    if (std::optional<int> refused = LockDataFolder(layout.data)) return refused;
    try {
        moved = host::Storage::MoveOldLayout(layout);
    } catch (const std::exception& e) {
        return Refuse(std::string("keelstone: ") + e.what());
    }
    host::Storage::UseLayout(layout);
    for (const std::string& dir : {layout.config, layout.state})
        if (!fs::is_directory(dir)) return Refuse("keelstone: cannot use the folder " + dir);
    return std::nullopt;
}

// Exit codes: 0 finished, 1 failure, 2 bad arguments, folders or no display, 3 --max-seconds reached before
// the ending.
int Run(const Options& o) {
    namespace fs = std::filesystem;
    // Asked first, so that a run over ssh without a display leaves no file behind.
    if (!o.headless && !host::WindowBackend::DisplayAvailable()) {
        std::cerr << "keelstone: no display was found; run with --headless to play without a window\n";
        return 2;
    }
    g_showErrors = !o.headless;
    const host::StorageLayout layout =
        o.dataDir.empty() ? host::StorageLayout::Default() : host::StorageLayout::OneFolder(o.dataDir);
    std::vector<std::string> moved;
    if (std::optional<int> refused = PrepareFolders(layout, moved)) return *refused;
    const std::string& data = layout.data;
    std::string assets = o.assetsDir.empty() ? host::Storage::DefaultAppDataPath() : o.assetsDir;
    if (!fs::is_directory(assets))
        return Refuse("keelstone: the assets folder " + assets + " does not exist");
    host::Storage::SetAppDataPath(assets);
    if (!o.lang.empty() && !host::IsKnownLanguage(o.lang))
        return Refuse("keelstone: there is no language " + o.lang + " (" + host::KnownLanguageList() + ")");
    host::SetLanguage(o.lang.empty() ? host::StartingLanguage() : o.lang);

    host::RegisterUiGallery();
    RegisterGameScenes();
    std::string scene = o.scene.empty() ? "Start" : o.scene;
    if (!host::SceneManager::Has(scene)) return Refuse("keelstone: there is no scene named " + scene);
    const bool playing = scene == "Start" || scene == "HomePage";
    const std::string shipped = assets + "/Keelstone_db_v1.db";
    if (playing && !fs::is_regular_file(shipped))
        return Refuse("keelstone: the assets folder " + assets + " has no Keelstone_db_v1.db");
    if (const std::string problem = playing ? DataBank::ShippedDatabaseProblem(shipped) : "";
        !problem.empty())
        return Refuse("keelstone: the story database " + shipped + " is damaged (" + problem +
                      "); reinstall the game");
    if ((o.newGame || o.continueGame) && scene != "Start")
        return Refuse("keelstone: --new-game and --continue act on the start page, not on --scene " + scene);
    if (o.continueGame && !fs::is_regular_file(data + "/Keelstone.db"))
        return Refuse("keelstone: there is no stored game to continue in " + data);
    UseStoryPackRules();
    std::string watched;
    if (!o.story.empty()) {
        const std::string story = fs::absolute(o.story).lexically_normal().string();
        if (fs::is_directory(story)) {
            if (!o.watch)
                return Refuse("keelstone: " + story +
                              " is a story folder; play it with --watch, or give a pack (.keelstone)");
            if (!LivePreviewBuilder())
                return Refuse("keelstone: this build of the game has no live preview (--watch)");
            watched = story;
            StoryShelf::storyFile = fs::absolute(data + "/preview.keelstone").lexically_normal().string();
        } else {
            const database::PackOpening opening = database::OpenStoryPack(story);
            if (!opening.ok) return Refuse(StoryShelf::RefusalLine(opening.reason), 1);
            StoryShelf::storyFile = story;
        }
    }
    if (o.watch && watched.empty()) return Refuse("keelstone: --watch needs --story DIR, a story folder");
    if (o.continueGame)
        if (const std::string problem = StoryShelf::StoredPackProblem(); !problem.empty())
            return Refuse(problem);
    if (!o.transcript.empty() && !Transcript::Open(o.transcript))
        return Refuse("keelstone: cannot write the transcript " + o.transcript);

    host::Log::SetFile(host::Storage::StatePath() + "/keelstone.log");
    host::Log::Info(std::string("Keelstone ") + KEELSTONE_VERSION + " started (process " +
                    std::to_string(::getpid()) + ", saved game in " + data + ")");
    for (const std::string& line : moved) host::Log::Info(line);
    if (o.seed) host::Random::Seed(*o.seed);
    host::Time::timeScale = o.timeScale;
    ReadAloud::forcedOn = o.readAloud;
    if (!watched.empty()) StartLivePreview(watched);
    host::SceneManager::LoadScene(scene);
    EndWatch watch;
    watch.player = AddPlayer(o);
    const auto started = std::chrono::steady_clock::now();
    auto finish = [started](int code) {
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        Transcript::Close();
        // For benchmarks and curious authors: how far the run got and how fast.
        char summary[160];
        std::snprintf(summary, sizeof summary,
                      "Played %llu frames (%.1f s of game time) in %.2f s of real time",
                      static_cast<unsigned long long>(host::Time::frameCount), host::Time::time, real);
        host::Log::Info(summary);
        return code;
    };
#ifdef __EMSCRIPTEN__
    if (!o.headless) RunInPage(o, watch, finish);
#endif
    return finish(o.headless ? RunHeadless(o, watch) : RunWindow(o, watch));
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
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, whatever CLI11 says.
        std::string reason = e.what();
        for (char& c : reason)
            if (c == '\n') c = ' ';
        std::cerr << "keelstone: " << reason << " (see --help)\n";
        return 2;
    }
    if (options.manPage) {
        std::cout << ManPage(app, KEELSTONE_VERSION);
        return 0;
    }
    host::WindowBackend::SetIdentity("org.keelstone.Keelstone", "Keelstone", kIconSvg);
    host::Log::SetTerminalLevel(options.quiet     ? host::TerminalLevel::Quiet
                                : options.verbose ? host::TerminalLevel::Verbose
                                                  : host::TerminalLevel::Normal);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        const std::string line = std::string("keelstone: ") + e.what();
        // A reason to stop reaches even a quiet terminal.
        if (host::Log::terminalLevel() == host::TerminalLevel::Quiet) std::cerr << line << "\n";
        host::Log::Error(line);
        if (g_showErrors) host::WindowBackend::ShowError(line);
        return 1;
    }
}
