// Story packs played beside the shipped lives, as a player with a pack from someone else would.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FolderPack.h"
#include "GameRun.h"
#include "SmallPack.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::Events;

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct StoryPack : testing::Test {
    testing_support::TempDir root;
    std::string data = root.File("data");
    std::string pack = root.File("small.keelstone");

    void Pack(int loan = 500) {
        const std::string dir = root.File("story");
        testing_support::WriteSmallStory(dir, loan);
        const auto errors = content::BuildFolderPack(dir, pack, "test");
        ASSERT_TRUE(errors.empty()) << content::Diagnostics::Format(errors.front());
    }
    e2e::RunResult Play(const std::vector<std::string>& more, const std::string& transcript = "") {
        return e2e::Run(With(e2e::FastPlay(data), more), transcript);
    }
};

TEST_F(StoryPack, ALifeOfAPackIsPlayedToEitherEndingAndTheShippedLivesStayAsTheyWere) {
    Pack();
    struct Case {
        const char* policy;
        bool good;
        double balance;
    } cases[] = {{"first", false, -400}, {"second", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        fs::remove_all(data);
        const std::string transcript = root.File(std::string(c.policy) + ".jsonl");
        e2e::RunResult run = Play({"--story", pack, "--new-game", "1", "--autoplay", c.policy,
                                   "--max-seconds", "100000", "--transcript", transcript},
                                  transcript);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        auto endings = Events(run.transcript, "ending");
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_EQ(endings[0]["good"], c.good);
        // The circle's help at the end is the shipped rule's; the loan is what tells the endings apart.
        EXPECT_NEAR(endings[0]["balance"].get<double>(), c.balance, 1.0);
        auto messages = Events(run.transcript, "message");
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front()["speaker"], "Bo");
        EXPECT_EQ(Events(run.transcript, "news").at(0)["title"], "Rain on Dock Road");
    }

    // A shipped life plays exactly as it does without any pack about, the pack installed in the
    // data folder's stories/ and a game of it saved just before.
    auto shipped = [&](bool withPack) {
        fs::remove_all(data);
        if (withPack) {
            fs::create_directories(data + "/stories");
            fs::copy_file(pack, data + "/stories/small.keelstone");
        }
        const std::string transcript = root.File(withPack ? "beside.jsonl" : "alone.jsonl");
        e2e::RunResult run = Play({"--new-game", "2", "--autoplay", "random", "--seed", "3", "--max-seconds",
                                   "100000", "--transcript", transcript},
                                  transcript);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        std::string all;
        for (auto& line : run.transcript) all += line.dump() + "\n";
        return all;
    };
    const std::string alone = shipped(false);
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(shipped(true), alone);
}

TEST_F(StoryPack, ContinueWithThePackGoneOrChangedSaysSoAndKeepsTheGame) {
    Pack();
    // Stopped half-way: a slower clock, so the story is still on its first situation.
    e2e::RunResult begun = e2e::Run({"--headless", "--data-dir", data, "--assets", KEELSTONE_ASSETS_DIR,
                                     "--time-scale", "20", "--fixed-dt", "0.1", "--story", pack, "--new-game",
                                     "1", "--autoplay", "first", "--max-seconds", "40"});
    ASSERT_EQ(begun.exitCode, 3) << begun.errors;
    const std::string saved = data + "/Keelstone.db";
    ASSERT_TRUE(fs::exists(saved));

    fs::rename(pack, pack + ".away");
    e2e::RunResult gone = Play({"--continue", "--autoplay", "first"});
    EXPECT_EQ(gone.exitCode, 2);
    EXPECT_NE(gone.errors.find("This story is no longer here."), std::string::npos) << gone.errors;
    EXPECT_TRUE(fs::exists(saved));

    Pack(300);  // the same file name, another story
    e2e::RunResult changed = Play({"--continue", "--autoplay", "first"});
    EXPECT_EQ(changed.exitCode, 2);
    EXPECT_NE(changed.errors.find("This story has changed since you began."), std::string::npos)
        << changed.errors;
    EXPECT_TRUE(fs::exists(saved));

    // The pack as it was, back in its place: the game goes on to its end.
    fs::rename(pack + ".away", pack);
    e2e::RunResult back = Play({"--continue", "--autoplay", "first", "--max-seconds", "100000"});
    EXPECT_EQ(back.exitCode, 0) << back.errors;
}

TEST_F(StoryPack, ABadPackNamedOnTheCommandLineEndsTheRunWithItsOneLine) {
    std::ofstream(root.File("garbage.keelstone")) << "not a story at all";
    e2e::RunResult run = Play({"--story", root.File("garbage.keelstone")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "This story could not be opened: it is not a story pack (not a database file)\n");
    EXPECT_FALSE(fs::exists(data + "/Keelstone.db"));
}

// What the transcript holds so far, as text; waits up to `seconds` for `piece` to appear in it.
bool TranscriptShows(const std::string& transcript, const std::string& piece, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(transcript);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find(piece) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(StoryPack, AWatchedFolderIsBuiltAgainWhenSavedAndItsSituationStartsOver) {
    const std::string dir = root.File("story"), profile = dir + "/profiles/ann.yaml";
    testing_support::WriteSmallStory(dir);
    const std::string transcript = root.File("watch.jsonl");
    // No built-in player's replies: the first message waits for the author on the phone.
    e2e::Background game({"--headless", "--data-dir", data, "--assets", KEELSTONE_ASSETS_DIR, "--story", dir,
                          "--watch", "--new-game", "1", "--max-seconds", "100000000", "--transcript",
                          transcript});
    ASSERT_TRUE(TranscriptShows(transcript, "Can you lend me some money?", 20));

    auto rewrite = [&](const std::string& find, const std::string& replace) {
        std::ifstream in(profile);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        text.replace(text.find(find), find.size(), replace);
        std::ofstream(profile + ".new") << text;
        fs::rename(profile + ".new", profile);  // as editors save
    };
    // A mistake: the game waits with the problem on the phone.
    rewrite("next: [b, c]", "next: [b, zz]");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Fixed, and the words changed: the situation plays again with them.
    rewrite("next: [b, zz]", "next: [b, c]");
    rewrite("Can you lend me some money?", "Could you spare fifty?");
    EXPECT_TRUE(TranscriptShows(transcript, "Could you spare fifty?", 20));

    kill(game.pid(), SIGTERM);
    e2e::RunResult run = game.Finish(transcript);
    EXPECT_NE(run.errors.find("ann.yaml:18:19: error: no node 'zz' in this situation"), std::string::npos)
        << run.errors;
    // The money as it was when the situation began: nothing was lent twice.
    EXPECT_TRUE(Events(run.transcript, "bank").empty());
}

}  // namespace
