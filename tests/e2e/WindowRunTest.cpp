#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "TestSupport.h"

extern char** environ;

namespace {

// A virtual X server for the length of a test; the display stays empty when there is none.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addclose(&files, fds[0]);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                         "1280x1024x24",  "-nolisten",  "tcp"};
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        const bool started = posix_spawn(&m_pid, raw[0], &files, nullptr, raw.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&files);
        close(fds[1]);
        char buffer[16] = {};
        // Xvfb writes the display number once it accepts clients.
        if (started && read(fds[0], buffer, sizeof buffer - 1) > 0) {
            const std::string number = std::to_string(std::atoi(buffer));
            // and its socket is there a moment later.
            const std::string socket = "/tmp/.X11-unix/X" + number;
            for (int i = 0; i < 100 && !Accepts(socket); ++i) usleep(50000);
            if (Accepts(socket)) m_display = ":" + number;
        }
        close(fds[0]);
    }
    ~VirtualDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    // The socket file appears before the server listens on it; a client needs the latter.
    static bool Accepts(const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return ok;
    }

    pid_t m_pid = 0;
    std::string m_display;
};

// Sets environment variables for the programs a test starts, and puts them back afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

std::string Transcript(const e2e::RunResult& run) {
    std::string text;
    for (const nlohmann::json& line : run.transcript) text += line.dump() + "\n";
    return text;
}

// A window stepping --fixed-dt frames plays exactly what a headless run plays: the window only
// changes when frames are shown, never what happens in them.
TEST(WindowRun, AFixedStepWindowPlaysTheSameTranscriptAsAHeadlessRun) {
    if (testing_support::kSanitizedBuild) GTEST_SKIP() << "runs in the plain build";
    if (VirtualDisplay().display().empty()) GTEST_SKIP() << "no Xvfb";
    const std::string profile = std::to_string(e2e::ShippedProfiles().front());
    auto play = [&](bool headless, const std::string& dir) {
        std::vector<std::string> args = e2e::FastPlay(dir);
        if (!headless) args.erase(args.begin());  // FastPlay starts with --headless
        const std::string transcript = dir + "/play.jsonl";
        for (const std::string& more :
             {std::string("--new-game"), profile, std::string("--autoplay"), std::string("random"),
              std::string("--seed"), std::string("5"), std::string("--transcript"), transcript})
            args.push_back(more);
        if (!headless) args.insert(args.end(), {"--window-scale", "0.2", "--verbose"});
        return e2e::Run(args, transcript);
    };
    testing_support::TempDir headlessDir;
    e2e::RunResult headless = play(true, headlessDir.path());
    ASSERT_EQ(headless.exitCode, 0) << headless.errors;
    // Virtual servers started side by side can take each other's socket, and a busy machine can
    // lose a fresh one; a refused display is tried again on a fresh server after a pause, a
    // wrong transcript never is. --verbose puts the video driver's reason on stderr.
    e2e::RunResult window;
    std::string display, refusals;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0) usleep(500000);
        VirtualDisplay x;
        display = x.display();
        ScopedEnv env;
        env.Set("DISPLAY", display);
        env.Set("SDL_VIDEODRIVER", "x11");
        env.Set("SDL_AUDIODRIVER", "dummy");
        testing_support::TempDir windowDir;
        window = play(false, windowDir.path());
        if (window.exitCode != 2) break;
        std::istringstream lines(window.errors);
        for (std::string line; std::getline(lines, line);)
            if (line.find("isplay") != std::string::npos) refusals += display + ": " + line + "\n";
    }
    // Every fresh server refused by the video driver itself: the machine's X setup, not the game,
    // is what failed (seen on shared build machines), so there is no window to compare.
    if (window.exitCode == 2 && refusals.find("No display: ") != std::string::npos)
        GTEST_SKIP() << "the video driver refused every virtual display:\n" << refusals;
    ASSERT_EQ(window.exitCode, 0) << refusals;
    EXPECT_FALSE(headless.transcript.empty());
    EXPECT_EQ(Transcript(window), Transcript(headless));
}

// What a command printed, with DISPLAY and the rest of the environment as the test set them.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// A player who starts the game from the menu while it is already open: the taskbar knows the
// window by the game's app id and shows its icon, and the second copy says in a box that the
// game is running, then leaves with 2 once the box is closed. False when the video driver
// refused the virtual display (`why` says what it answered), so that a fresh one can be tried.
bool CheckSecondCopyInAWindow(std::string& why) {
    VirtualDisplay x;
    if (x.display().empty()) return why = "no Xvfb", false;
    ScopedEnv env;
    env.Set("DISPLAY", x.display());
    env.Set("SDL_VIDEODRIVER", "x11");
    env.Set("SDL_AUDIODRIVER", "dummy");
    testing_support::TempDir data;
    const std::vector<std::string> args = {"--data-dir",         data.path(),      "--assets",
                                           KEELSTONE_ASSETS_DIR, "--window-scale", "0.34"};
    e2e::Background first(args);
    const std::string window =
        Output("timeout 20 xdotool search --sync --class org.keelstone.Keelstone 2>&1");
    if (window.empty() || window[0] < '0' || window[0] > '9') {
        kill(first.pid(), SIGTERM);
        const e2e::RunResult run = first.Finish();
        why = x.display() + ": " + window + run.errors;
        // The display lost to a neighbour, or refused by the video driver, is the machine's
        // fault; a game that came up but whose window nobody finds by its class is the game's.
        if (window.find("xdo instance") != std::string::npos || run.exitCode == 2) return false;
        ADD_FAILURE() << "no window of class org.keelstone.Keelstone appeared: " << why;
        return true;
    }
    const std::string id = window.substr(0, window.find('\n'));
    EXPECT_NE(Output("xprop -id " + id + " WM_CLASS").find("\"org.keelstone.Keelstone\""), std::string::npos);
    EXPECT_NE(Output("xprop -id " + id + " _NET_WM_ICON").find("Icon (128 x 128)"), std::string::npos);

    e2e::Background second(args);
    // The box is a second window named after the game, of no class; Return presses its button.
    std::string box;
    for (int i = 0; i < 200 && box.empty(); ++i) {
        usleep(50000);
        std::istringstream tree(Output("xwininfo -root -tree"));
        for (std::string line; std::getline(tree, line);)
            if (line.find("\"Keelstone\": ()") != std::string::npos)
                box = line.substr(line.find("0x"), line.find(' ', line.find("0x")) - line.find("0x"));
    }
    EXPECT_FALSE(box.empty()) << "no message box appeared";
    if (box.empty())
        kill(second.pid(), SIGTERM);  // a copy that was let in would play on until closed
    else
        Output("xdotool key --window " + box + " Return");
    const e2e::RunResult refused = second.Finish();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.errors, "Keelstone is already running with this data folder.\n");

    kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.Finish().exitCode, 0);
    return true;
}

TEST(WindowRun, ASecondCopyFromTheMenuSaysSoInABoxAndTheWindowCarriesTheGamesIdentity) {
    if (testing_support::kSanitizedBuild) GTEST_SKIP() << "runs in the plain build";
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xprop", "/usr/bin/xwininfo"})
        if (access(tool, X_OK) != 0) GTEST_SKIP() << "no " << tool;
    // As above: a fresh virtual server can be lost to a neighbour; try another after a pause.
    std::string refusals;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0) usleep(500000);
        std::string why;
        if (CheckSecondCopyInAWindow(why)) return;
        refusals += why + "\n";
    }
    GTEST_SKIP() << "no virtual display took the game's window:\n" << refusals;
}

}  // namespace
