/*
 * Runs the game once as a separate run and then checks its transcript from start to end. Speech
 * events gather in one list and contacts' messages in another, and each choice event compares the
 * two and empties both. Because the comparison waits for the choice, a message may be logged
 * before or after its speech.
 */
#include <gtest/gtest.h>

#include "GameRun.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

std::string Spoken(std::string text) {
    // The replacement holds no line break, so the loop ends: "Hi\nyou" becomes "Hi / you".
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " / ");
    return text;
}

// A player who cannot see plays a whole life with the keys while the game reads aloud: every
// message a contact sends is heard, and both replies are heard before one is chosen.
TEST(ReadAloudPlay, AWholeLifeByKeysIsHeardBeforeEveryReply) {
    const std::string profile = std::to_string(e2e::ShippedProfiles().front());
    testing_support::TempDir data;
    const std::string transcript = data.File("play.jsonl");
    std::vector<std::string> args = e2e::FastPlay(data.path());
    for (const char* a :
         {"--new-game", profile.c_str(), "--autoplay", "random", "--seed", "5", "--max-seconds", "1000000",
          "--transcript", transcript.c_str(), "--by-keys", "--read-aloud"})
        args.emplace_back(a);
    e2e::RunResult run = e2e::Run(args, transcript);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<std::string> heard;  // since the last reply
    std::vector<std::string> unheard;
    size_t textChoices = 0;
    const auto wasHeard = [&](const std::string& said) {
        return std::find(heard.begin(), heard.end(), said) != heard.end();
    };
    for (const json& line : run.transcript) {
        const std::string kind = line["event"];
        if (kind == "speech") heard.push_back(line["text"]);
        if (kind == "message" && !line["player"].get<bool>())
            unheard.push_back(line["speaker"].get<std::string>() + ": " + Spoken(line["text"]));
        if (kind != "choice") continue;
        // Choices in every app settle the messages so far, not just those in Text.
        for (const std::string& said : unheard) EXPECT_TRUE(wasHeard(said)) << said;
        unheard.clear();
        if (line["app"] == "Text") {
            ++textChoices;
            const std::string chosen = std::string(line["index"] == 0 ? "Reply 1 of 2: " : "Reply 2 of 2: ") +
                                       line["label"].get<std::string>();
            // The full stop is optional, so label "Yes" matches "Reply 1 of 2: Yes. Button." and
            // "Yes!" matches "Reply 1 of 2: Yes! Button."
            EXPECT_TRUE(wasHeard(chosen + " Button.") || wasHeard(chosen + ". Button.")) << chosen;
            const std::string other = line["index"] == 0 ? "Reply 2 of 2: " : "Reply 1 of 2: ";
            // Only the prefix is compared, as the event's label is the chosen reply's.
            EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                                    [&](const std::string& s) { return s.rfind(other, 0) == 0; }))
                << "the other reply to " << chosen;
        }
        // Speech from before this choice must not count for the next one.
        heard.clear();
    }
    // Without a Text choice the reply checks above would pass untested.
    EXPECT_GT(textChoices, 0u);
    EXPECT_FALSE(e2e::Events(run.transcript, "ending").empty());
}

}  // namespace
