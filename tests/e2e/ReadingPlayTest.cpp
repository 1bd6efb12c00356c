#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

// The messages, e-mails and choices of a run, in order: the story as it was told.
std::vector<std::string> Told(const std::vector<json>& transcript) {
    std::vector<std::string> told;
    for (const json& line : transcript) {
        const std::string kind = line["event"];
        if (kind == "message" || kind == "email" || kind == "choice" || kind == "ending") {
            json copy = line;
            copy.erase("t");
            told.push_back(copy.dump());
        }
    }
    return told;
}

// Every reading setting away from its default changes how the story is shown, never what it
// tells: the same messages, e-mails, choices and ending, in the same order.
TEST(ReadingPlay, EveryReadingSettingAtOnceTellsTheSameStory) {
    const std::string profile = std::to_string(e2e::ShippedProfiles().front());
    std::vector<std::vector<std::string>> told;
    for (bool comfort : {false, true}) {
        SCOPED_TRACE(comfort ? "reading settings" : "defaults");
        testing_support::TempDir data;
        if (comfort)
            std::ofstream(data.File("prefs.json")) << json{
                {"ReadingTextSize", 2},
                {"ReadingPace", 3},
                {"ReadingReduceMotion", 1},
                {"ReadingHighContrast", 1}}.dump();
        const std::string transcript = data.File("play.jsonl");
        std::vector<std::string> args = e2e::FastPlay(data.path());
        for (const char* a : {"--new-game", profile.c_str(), "--autoplay", "random", "--seed", "5",
                              "--max-seconds", "1000000", "--transcript", transcript.c_str()})
            args.emplace_back(a);
        e2e::RunResult run = e2e::Run(args, transcript);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        told.push_back(Told(run.transcript));
    }
    ASSERT_FALSE(told[0].empty());
    EXPECT_EQ(told[1], told[0]);
}

}  // namespace
