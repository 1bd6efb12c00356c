#include <gtest/gtest.h>

#include "GameRun.h"
#include "TestSupport.h"

namespace {

// A mistake on the command line, or a folder the game cannot use, ends the run with exit code 2
// and one line saying what is wrong.
TEST(CommandLine, BadArgumentsExitWithTwoAndOneLineSayingWhy) {
    testing_support::TempDir data, empty;
    const std::string dir = data.path();
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // a piece of the one line
    } cases[] = {
        {{"--autoplay", "sometimes"}, "sometimes"},
        {{"--new-game", "1", "--continue"}, "excludes"},
        {{"--fixed-dt", "0"}, "fixed-dt"},
        {{"--time-scale", "fast"}, "time-scale"},
        {{"--no-such-option"}, "no-such-option"},
        {{"--scene", "Nowhere"}, "no scene named Nowhere"},
        {{"--assets", empty.File("missing")}, "does not exist"},
        {{"--assets", empty.path()}, "has no Keelstone_db_v1.db"},
        {{"--continue"}, "no stored game to continue"},
        {{"--transcript", empty.File("no/such/folder/play.jsonl")}, "cannot write the transcript"},
        {{"--new-game", "999", "--max-seconds", "600"}, "there is no profile 999"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir, "--time-scale", "100"};
        if (c.args.front() != "--assets") args.insert(args.end(), {"--assets", KEELSTONE_ASSETS_DIR});
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front());
        const e2e::RunResult run = e2e::Run(args);
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        const std::vector<std::string> reasons = run.ReasonLines();
        ASSERT_EQ(reasons.size(), 1u) << run.errors;
        EXPECT_NE(reasons[0].find(c.reason), std::string::npos) << reasons[0];
    }
}

TEST(CommandLine, HelpListsEveryOptionAndExitsWithZero) {
    const e2e::RunResult run = e2e::Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--data-dir", "--assets", "--headless", "--fixed-dt", "--time-scale", "--seed",
                               "--max-seconds", "--new-game", "--continue", "--autoplay", "--quit-at-end",
                               "--transcript", "--screenshot", "--screenshot-at", "--window-scale"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

}  // namespace
