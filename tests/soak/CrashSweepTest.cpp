// Crash consistency: the game is killed with SIGKILL at chosen moments, or quits, and is continued
// to its ending; the story in the order it was played, bank, circle, done flags, history and the
// ending must match an uninterrupted run of the same seed. See README.md in this folder for the
// long runs.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "database/Sqlite.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

struct Launch {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    double killAfterSeconds = 0;  // 0: let it run
};

// Runs the game to its exit; the exit code, or −signal when it was killed. A run that takes
// longer than a minute of wall time counts as hung and is killed. Its stderr goes to errorFile,
// or nowhere.
int RunGame(const Launch& l, const std::string& errorFile = "") {
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : l.env) setenv(k.c_str(), v.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(errorFile.empty() ? null : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // KEELSTONE_SOAK_BINARY: a copy of the game (with its assets folder) for long runs.
        static const std::string binary = Env("KEELSTONE_SOAK_BINARY", KEELSTONE_BINARY);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    const double limit = l.killAfterSeconds > 0 ? l.killAfterSeconds : 60;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return l.killAfterSeconds > 0 ? -SIGKILL : -1000;  // -1000: hung
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

std::vector<std::string> GameArgs(const std::string& dir, int profile, bool resume) {
    std::vector<std::string> a = {
        "--headless", "--data-dir",   dir,   "--autoplay",    "first",        "--seed",
        "7",          "--time-scale", "200", "--quit-at-end", "--transcript", dir + "/t.jsonl"};
    if (resume) {
        a.push_back("--continue");
    } else {
        a.push_back("--new-game");
        a.push_back(std::to_string(profile));
    }
    return a;
}

std::map<std::string, std::string> ShimEnv(long crashAt, const std::string& countFile = "") {
    std::map<std::string, std::string> env = {{"LD_PRELOAD", KEELSTONE_CRASH_SHIM},
                                              {"KEELSTONE_CRASH_AT", std::to_string(crashAt)},
                                              {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    if (!countFile.empty()) env["KEELSTONE_CRASH_COUNT_FILE"] = countFile;
    return env;
}

using Snapshot = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> Column(DataBank::Connection& db, const std::string& sql) {
    std::vector<std::string> out;
    DataBank::Statement rows = db.Prepare(sql);
    while (rows.Step()) out.push_back(rows.Text(0));
    return out;
}

// What a playthrough leaves behind, in orders that do not depend on when situations started.
Snapshot Take(const std::string& dir) {
    Snapshot s;
    if (!fs::exists(dir + "/Keelstone.db")) return {{"database", {"missing"}}};
    try {
        DataBank::Connection db(dir + "/Keelstone.db");
        s["bank"] = Column(db, "SELECT Activity || '|' || BankImpact FROM BankHistory ORDER BY 1");
        s["circle"] =
            Column(db, "SELECT Member || '|' || Value || '|' || Message FROM TeamHistory ORDER BY 1");
        s["situations"] = Column(db, "SELECT ID || '|' || IsDone FROM Situation ORDER BY ID");
        s["clusters"] = Column(db, "SELECT ID || '|' || IsDone FROM Cluster ORDER BY ID");
        s["texts"] =
            Column(db, "SELECT SitID || '|' || Speaker || '|' || Content FROM TextHistory ORDER BY 1");
        s["mails"] = Column(db, "SELECT SitID || '|' || Subject FROM MailHistory ORDER BY 1");
        s["news"] = Column(db, "SELECT Title FROM News WHERE ShowOrder > 0 ORDER BY 1");
        s["integrity"] = Column(db, "PRAGMA integrity_check");
    } catch (const std::exception& e) {
        s["database"] = {e.what()};
    }
    // The story nodes in the order they first started (a resumed node starts again from its
    // beginning), and the last ending the player saw.
    std::ifstream transcript(dir + "/t.jsonl");
    std::string line, ending = "none";
    std::set<std::string> started;
    while (std::getline(transcript, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        if (j.value("event", "") == "node") {
            const std::string node = j.value("app", "") + ":" + j.value("id", "");
            if (started.insert(node).second) s["story"].push_back(node);
        }
        if (j.value("event", "") == "ending") {
            j.erase("t");
            ending = j.dump();
        }
    }
    s["ending"] = {ending};
    std::ifstream prefs(dir + "/prefs.json");
    auto p = nlohmann::json::parse(prefs, nullptr, false);
    s["ended"] = {p.is_object() ? p.value("Ended", nlohmann::json(-1)).dump() : "unreadable"};
    return s;
}

// The first category in which `got` differs from `want`, or "". For the story, where it parts.
std::string Diff(const Snapshot& want, const Snapshot& got) {
    for (const auto& [key, rows] : want) {
        auto it = got.find(key);
        if (it == got.end()) return key + " missing";
        if (it->second == rows) continue;
        if (key != "story") return key;
        const auto [w, g] = std::mismatch(rows.begin(), rows.end(), it->second.begin(), it->second.end());
        return "story from node " + std::to_string(w - rows.begin()) + ": " + (w == rows.end() ? "end" : *w) +
               " played as " + (g == it->second.end() ? "end" : *g);
    }
    for (const auto& [key, rows] : got)
        if (!want.count(key)) return key + ": " + (rows.empty() ? "" : rows[0]);
    return "";
}

struct TempDir {
    std::string path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "keelstone-soak-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Continues a killed game to its ending: Continue when a game is stored, else a new game (the
// kill came before the phone had one). Gives the fault, or "" when the run finished.
std::string Finish(const std::string& dir, int profile) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool stored = fs::exists(dir + "/Keelstone.db");
        const int rc = RunGame({GameArgs(dir, profile, stored), {}, 0});
        if (rc == 0) return "";
        if (rc == -1000) return "hung after resume";
        if (attempt == 2) return "exit " + std::to_string(rc) + " after resume";
    }
    return "";
}

struct Baseline {
    Snapshot snapshot;
    long calls = 0;          // file calls the crash shim counted (plain builds only)
    double seconds = 0;      // wall time
    double gameSeconds = 0;  // game time at the ending
};

// The sanitizers cannot run under the preload shim: there the game is only killed from outside.
Baseline Uninterrupted(int profile) {
    TempDir dir;
    Baseline b;
    const std::string count = dir.path + "/count";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        RunGame({GameArgs(dir.path, profile, false),
                 testing_support::kSanitizedBuild ? std::map<std::string, std::string>{} : ShimEnv(0, count),
                 0}),
        0);
    b.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream(count) >> b.calls;
    b.snapshot = Take(dir.path);
    std::ifstream transcript(dir.path + "/t.jsonl");
    for (std::string line; std::getline(transcript, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) b.gameSeconds = std::max(b.gameSeconds, j.value("t", 0.0));
    }
    return b;
}

// Runs `jobs` over a few workers; each returns its fault ("" for none).
std::vector<std::string> InParallel(size_t n, const std::function<std::string(size_t)>& job) {
    std::vector<std::string> faults(n);
    std::atomic<size_t> next{0};
    const int workers = std::max(1, std::atoi(Env("KEELSTONE_SOAK_JOBS", "2").c_str()));
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < n;) faults[i] = job(i);
        });
    for (auto& t : pool) t.join();
    return faults;
}

// Every life in the plain build; under the sanitizers, where a game runs several times slower,
// the one whose story an interruption changed most often.
std::vector<int> Profiles() {
    std::vector<int> out;
    std::istringstream in(
        Env("KEELSTONE_SOAK_PROFILES", testing_support::kSanitizedBuild ? "6" : "1 2 3 4 5 6"));
    for (int p; in >> p;) out.push_back(p);
    return out;
}

void Report(const std::string& what, int profile, size_t total, const std::vector<std::string>& faults,
            const std::vector<long>& points) {
    size_t bad = 0;
    std::map<std::string, int> kinds;
    for (size_t i = 0; i < faults.size(); ++i)
        if (!faults[i].empty()) {
            ++bad;
            ++kinds[faults[i]];
            if (kinds[faults[i]] <= 3)
                ADD_FAILURE() << what << " profile " << profile << " point " << points[i] << ": "
                              << faults[i];
        }
    std::cout << what << " profile " << profile << ": " << bad << " faults of " << faults.size()
              << " crash points (" << total << " in all)\n";
    for (const auto& [k, n] : kinds) std::cout << "  " << n << " x " << k << "\n";
}

}  // namespace

// Kills the game right after the K-th rename, unlink, remove, fsync or fdatasync. CI samples 25
// points of every profile; KEELSTONE_SOAK_POINTS=all takes every one.
TEST(CrashSweep, EveryCrashPointResumesToTheSameEnding) {
    if (testing_support::kSanitizedBuild) GTEST_SKIP() << "runs in the plain build";
    for (int profile : Profiles()) {
        const Baseline base = Uninterrupted(profile);
        ASSERT_GT(base.calls, 0) << "the crash shim saw no calls";
        ASSERT_EQ(base.snapshot.at("ending").at(0).find("none"), std::string::npos);
        std::vector<long> points;
        const std::string sample = Env("KEELSTONE_SOAK_POINTS", "25");
        if (sample == "all") {
            for (long k = 1; k <= base.calls; ++k) points.push_back(k);
        } else {
            const long n = std::min<long>(std::atol(sample.c_str()), base.calls);
            for (long i = 0; i < n; ++i) points.push_back(1 + i * base.calls / n);
        }
        auto faults = InParallel(points.size(), [&](size_t i) -> std::string {
            TempDir dir;
            const int rc = RunGame({GameArgs(dir.path, profile, false), ShimEnv(points[i]), 0});
            if (rc == -1000) return "hung before the crash point";
            if (rc != -SIGKILL && rc != 0) return "exit " + std::to_string(rc) + " before the crash point";
            if (rc == -SIGKILL)
                if (std::string f = Finish(dir.path, profile); !f.empty()) return f;
            return Diff(base.snapshot, Take(dir.path));
        });
        Report("crash sweep", profile, size_t(base.calls), faults, points);
    }
}

// Kills at random wall-clock moments, up to three times in a row, then lets the game finish: a
// signal from outside, so this runs under the sanitizers as well.
TEST(CrashSweep, RandomKillsResumeToTheSameEnding) {
    const int chains =
        std::atoi(Env("KEELSTONE_SOAK_CHAINS", testing_support::kSanitizedBuild ? "1" : "2").c_str());
    for (int profile : Profiles()) {
        const Baseline base = Uninterrupted(profile);
        std::vector<long> ids(static_cast<size_t>(chains));
        for (size_t i = 0; i < ids.size(); ++i) ids[i] = long(i);
        auto faults = InParallel(ids.size(), [&](size_t i) -> std::string {
            std::mt19937 rng(unsigned(1000 * profile + i));
            std::uniform_real_distribution<double> when(0.02, std::max(0.05, base.seconds));
            TempDir dir;
            const int kills = 1 + int(rng() % 3);
            for (int k = 0; k < kills; ++k) {
                const bool stored = k > 0 && fs::exists(dir.path + "/Keelstone.db");
                const int rc = RunGame({GameArgs(dir.path, profile, stored), {}, when(rng)});
                if (rc == 0) break;  // finished before the kill
                if (rc != -SIGKILL) return "exit " + std::to_string(rc);
            }
            if (std::string f = Finish(dir.path, profile); !f.empty()) return f;
            return Diff(base.snapshot, Take(dir.path));
        });
        Report("random kills", profile, ids.size(), faults, ids);
    }
}

// A killed game's log is replaced by the log of another life's killed game (a save copied over,
// a backup put back): the log is set aside, never replayed, and the save plays on to its own
// ending.
TEST(CrashSweep, ALogFromAnotherGameIsSetAsideAndTheSaveEndsAsItsOwn) {
    if (testing_support::kSanitizedBuild) GTEST_SKIP() << "runs in the plain build";
    const Baseline base = Uninterrupted(1);
    TempDir game, other;
    ASSERT_EQ(RunGame({GameArgs(game.path, 1, false), ShimEnv(base.calls / 2), 0}), -SIGKILL);
    const std::string log = other.path + "/Keelstone.db-wal";
    for (long at = base.calls / 2; at < base.calls / 2 + 20 && !(fs::exists(log) && fs::file_size(log) > 0);
         ++at)
        RunGame({GameArgs(other.path, 2, false), ShimEnv(at), 0});
    ASSERT_TRUE(fs::exists(log) && fs::file_size(log) > 0) << "no killed game left a log";
    fs::copy_file(log, game.path + "/Keelstone.db-wal", fs::copy_options::overwrite_existing);
    fs::remove(game.path + "/Keelstone.db-shm");
    ASSERT_EQ(Finish(game.path, 1), "");
    EXPECT_TRUE(fs::exists(game.path + "/Keelstone.db-wal.foreign"));
    EXPECT_EQ(Diff(base.snapshot, Take(game.path)), "");
}

// Quits cleanly (--max-seconds) at several points of each life and continues: the same story
// in the same order, to the same ending, as a player who never stopped.
TEST(CleanQuit, EveryLifeQuitAtSeveralPointsContinuesToTheSameStory) {
    const int stops =
        std::atoi(Env("KEELSTONE_SOAK_QUITS", testing_support::kSanitizedBuild ? "1" : "4").c_str());
    for (int profile : Profiles()) {
        const Baseline base = Uninterrupted(profile);
        ASSERT_GT(base.gameSeconds, 0);
        std::vector<long> at(static_cast<size_t>(stops));
        for (size_t i = 0; i < at.size(); ++i)
            at[i] = long(base.gameSeconds * double(i + 1) / double(stops + 1));
        auto faults = InParallel(at.size(), [&](size_t i) -> std::string {
            TempDir dir;
            std::vector<std::string> args = GameArgs(dir.path, profile, false);
            args.insert(args.end(), {"--max-seconds", std::to_string(at[i])});
            if (const int rc = RunGame({args, {}, 0}); rc != 3)
                return "exit " + std::to_string(rc) + " before the quit";
            if (const int rc = RunGame({GameArgs(dir.path, profile, true), {}, 0}); rc != 0)
                return "exit " + std::to_string(rc) + " after continuing";
            return Diff(base.snapshot, Take(dir.path));
        });
        Report("clean quit at game second", profile, at.size(), faults, at);
    }
}

namespace {

// A small file system of its own for the data folder, so it can be filled or made read-only.
// Mounting needs root; without it the tests that use one are skipped.
struct SmallDisk {
    std::string path;
    bool mounted = false;
    explicit SmallDisk(const std::string& dir, const char* size = "size=32m") : path(dir) {
        fs::create_directories(path);
        mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, size) == 0;
    }
    bool ReadOnly(bool on) {
        return mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
    }
    ~SmallDisk() {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
};

// Writes until the file system refuses; gives the filler's path.
std::string FillUp(const std::string& dir) {
    const std::string filler = dir + "/filler";
    int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> block(64 * 1024, 'x');
    for (size_t size = block.size(); size > 0; size /= 2)
        while (write(fd, block.data(), size) == ssize_t(size)) {
        }
    close(fd);
    return filler;
}

size_t Lines(const std::string& file) {
    std::ifstream in(file);
    return size_t(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

std::string Text(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> StorageArgs(const std::string& data, const std::string& transcript, bool resume) {
    std::vector<std::string> a = GameArgs(data, 1, resume);
    a[a.size() - (resume ? 2 : 3)] = transcript;  // the transcript stays off the small disk
    return a;
}

}  // namespace

// The disk fills up in the middle of a game and is freed a moment later: the story waits, the
// player is told once, and the game goes on to the same ending with every message stored once.
TEST(FullStorage, ADiskThatFillsUpMidGameLosesNothingOnceFreed) {
    TempDir base;
    SmallDisk disk(base.path + "/data");
    if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const Baseline want = Uninterrupted(1);
    const std::string transcript = base.path + "/t.jsonl", errors = base.path + "/errors";
    int rc = 0;
    std::thread game([&] { rc = RunGame({StorageArgs(disk.path, transcript, false), {}, 0}, errors); });
    while (Lines(transcript) < 40 && rc == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string filler = FillUp(disk.path);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    fs::remove(filler);
    game.join();
    EXPECT_EQ(rc, 0);
    const std::string log = Text(errors);
    const auto first = log.find("keelstone: saved game cannot be written");
    EXPECT_NE(first, std::string::npos) << "the disk never filled up";
    EXPECT_EQ(log.find("keelstone: saved game cannot be written", first + 1), std::string::npos);
    fs::copy_file(transcript, disk.path + "/t.jsonl");
    EXPECT_EQ(Diff(want.snapshot, Take(disk.path)), "");
}

// A read-only data folder: the run says so and exits 1 instead of waiting for ever; once the
// folder is writable again the game continues to the same ending.
TEST(FullStorage, AReadOnlyDataFolderIsNamedAndTheGameLaterContinues) {
    TempDir base;
    SmallDisk disk(base.path + "/data");
    if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const Baseline want = Uninterrupted(1);
    const std::string transcript = base.path + "/t.jsonl", errors = base.path + "/errors";
    // Half-way: at the middle file call where the shim can count them, else at half the time.
    const std::vector<std::string> args = StorageArgs(disk.path, transcript, false);
    ASSERT_EQ(RunGame(testing_support::kSanitizedBuild ? Launch{args, {}, want.seconds / 2}
                                                       : Launch{args, ShimEnv(want.calls / 2), 0}),
              -SIGKILL);
    ASSERT_TRUE(disk.ReadOnly(true));
    EXPECT_EQ(RunGame({StorageArgs(disk.path, transcript, true), {}, 0}, errors), 1);
    EXPECT_NE(Text(errors).find("keelstone: saved game cannot be written"), std::string::npos)
        << Text(errors);
    ASSERT_TRUE(disk.ReadOnly(false));
    EXPECT_EQ(RunGame({StorageArgs(disk.path, transcript, true), {}, 0}), 0);
    fs::copy_file(transcript, disk.path + "/t.jsonl");
    EXPECT_EQ(Diff(want.snapshot, Take(disk.path)), "");
}
