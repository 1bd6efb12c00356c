#include <gtest/gtest.h>

#include <set>

#include "GameRun.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

// What a player noticed, in order, without the times (keys take a few more frames than taps).
std::vector<std::string> Story(const std::vector<json>& transcript) {
    std::vector<std::string> lines;
    for (json line : transcript) {
        line.erase("t");
        lines.push_back(line.dump());
    }
    return lines;
}

// The built-in player plays one life with Tab, the arrows, Enter and Escape alone, from the
// start page to the end-of-game screen: every screen a finger reaches, the keys reach too, and
// what happens is exactly what happens with taps.
TEST(KeyboardPlay, AWholeLifePlayedByKeysTellsTheSameStoryAsByTaps) {
    const std::string profile = std::to_string(e2e::ShippedProfiles().front());
    std::vector<std::vector<std::string>> stories;
    for (bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "keys" : "taps");
        testing_support::TempDir data;
        const std::string transcript = data.File("play.jsonl");
        std::vector<std::string> args = e2e::FastPlay(data.path());
        for (const char* a : {"--new-game", profile.c_str(), "--autoplay", "random", "--seed", "5",
                              "--max-seconds", "1000000", "--transcript", transcript.c_str()})
            args.emplace_back(a);
        if (byKeys) args.emplace_back("--by-keys");
        e2e::RunResult run = e2e::Run(args, transcript);
        ASSERT_EQ(run.exitCode, 0) << run.errors.substr(run.errors.size() > 2000 ? run.errors.size() - 2000
                                                                                 : 0);
        stories.push_back(Story(run.transcript));
    }
    std::set<std::string> kinds;
    for (const std::string& line : stories[1]) kinds.insert(json::parse(line)["event"].get<std::string>());
    for (const char* kind : {"message", "email", "choice", "banner", "ending"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    ASSERT_EQ(stories[1].size(), stories[0].size());
    for (size_t i = 0; i < stories[0].size(); ++i) ASSERT_EQ(stories[1][i], stories[0][i]) << "line " << i;
}

}  // namespace
