#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "GameRun.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its bytes and its time of change: what "touched" would alter.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const std::string& dir) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = {ReadFile(e.path().string()), e.last_write_time()};
    return files;
}

// Waits until the running game has started its story (its transcript names a node).
bool WaitForFirstNode(const std::string& transcript) {
    for (int i = 0; i < 1000; ++i) {
        if (ReadFile(transcript).find("\"event\":\"node\"") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<nlohmann::json> Ledger(const e2e::RunResult& run) {
    std::vector<nlohmann::json> ledger = e2e::Events(run.transcript, "bank");
    for (nlohmann::json& entry : ledger) entry.erase("t");
    return ledger;
}

// A player who starts the game twice on one save: the second copy says so and leaves without
// touching a file, and the first plays on to the ending it would have had alone.
TEST(OneCopy, ASecondCopyOnTheSameFolderIsRefusedAndTheFirstPlaysOn) {
    testing_support::TempDir scratch;
    const std::string shared = scratch.File("shared"), alone = scratch.File("alone");
    auto play = [&](const std::string& dir) {
        std::vector<std::string> args = e2e::FastPlay(dir);
        args.insert(args.end(), {"--new-game", "1", "--autoplay", "first", "--seed", "7", "--transcript",
                                 dir + ".jsonl"});
        return args;
    };
    const e2e::RunResult uninterrupted = e2e::Run(play(alone), alone + ".jsonl");
    ASSERT_EQ(uninterrupted.exitCode, 0) << uninterrupted.errors;

    e2e::Background first(play(shared));
    ASSERT_TRUE(WaitForFirstNode(shared + ".jsonl"));
    // Held still mid-game, so that whatever changes in its folder is the second copy's doing.
    ASSERT_EQ(kill(first.pid(), SIGSTOP), 0);
    const auto before = Snapshot(shared);
    const e2e::RunResult second = e2e::Run(play(shared));
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_EQ(second.errors, "Keelstone is already running with this data folder.\n");
    EXPECT_TRUE(Snapshot(shared) == before) << "the refused copy touched the folder";
    ASSERT_EQ(kill(first.pid(), SIGCONT), 0);

    const e2e::RunResult firstRun = first.Finish(shared + ".jsonl");
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.errors;
    EXPECT_EQ(Ledger(firstRun), Ledger(uninterrupted));
    ASSERT_FALSE(Ledger(firstRun).empty());
    EXPECT_EQ(e2e::Events(firstRun.transcript, "ending").size(), 1u);

    // The lock goes with the process: the next start on that folder plays.
    std::vector<std::string> again = e2e::FastPlay(shared);
    again.insert(again.end(), {"--new-game", "1", "--max-seconds", "5"});
    EXPECT_EQ(e2e::Run(again).exitCode, 3);
}

}  // namespace
