/*
 * Plays the shipped stories in child processes and judges them by the transcript, the working
 * database and the progress file they leave. Each playthrough gets a fresh temporary folder,
 * except the resumed one, which must find the files of the run that was stopped. Where a test
 * reads saved records through DataBank, it first points this process's storage at the run's
 * folder, and does so only after that run has exited.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameRun.h"
#include "TestSupport.h"
#include "database/ChoiceRecord.h"
#include "database/ShadeRecord.h"
#include "database/StoryStep.h"
#include "host/Storage.h"

namespace {

using e2e::Events;
using nlohmann::json;

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Every kind of line and the fields it must carry, as the README documents them.
const std::map<std::string, std::vector<std::string>> kFields = {
    {"node", {"app", "id", "situation", "cluster"}},
    {"message", {"speaker", "player", "text"}},
    {"email", {"from", "subject", "player"}},
    {"news", {"title"}},
    {"choice", {"app", "index", "label"}},
    {"banner", {"app", "template", "id"}},
    {"bank", {"amount", "balance", "summary"}},
    {"circle", {"member", "value", "message"}},
    {"situation_done", {"id"}},
    {"cluster_done", {"id"}},
    {"ending", {"good", "balance", "members"}},
    {"memory", {"name", "value"}},
    {"situation_skipped", {"id", "condition"}},
};

// Messages as "speaker|player|text", counted.
std::map<std::string, int> MessageCounts(const std::vector<json>& transcript) {
    // Counts are kept because a story may send the same text twice: losing one of the two shows as
    // 1 against 2, which a plain set would hide.
    std::map<std::string, int> counts;
    for (const json& m : Events(transcript, "message"))
        ++counts[m["speaker"].get<std::string>() + "|" + (m["player"].get<bool>() ? "me" : "them") + "|" +
                 m["text"].get<std::string>()];
    return counts;
}

// Each profile is played under three policies. The kinds of line and the good endings are
// collected over all those runs and judged after the loops, since no single run has to show them
// all.
TEST(Playthrough, EveryShippedProfileReachesItsEndingWithEveryReplyPolicy) {
    const std::vector<int> profiles = e2e::ShippedProfiles();
    ASSERT_FALSE(profiles.empty());
    std::set<std::string> kindsSeen;
    std::map<std::string, int> goodEndings;  // by policy
    for (int profile : profiles)
        for (const char* policy : {"first", "second", "random"}) {
            SCOPED_TRACE("profile " + std::to_string(profile) + ", " + policy);
            // A new folder for each pairing keeps one run's saved game out of the next.
            testing_support::TempDir data;
            const std::string transcript = data.File("play.jsonl");
            e2e::RunResult run =
                e2e::Run(With(e2e::FastPlay(data.path()),
                              {"--new-game", std::to_string(profile), "--autoplay", policy, "--seed", "5",
                               "--transcript", transcript, "--max-seconds", "1000000"}),
                         transcript);
            // Only the last 2000 characters are shown: 5000 characters print from position 3000.
            // The size is tested first because subtracting 2000 from a smaller unsigned size would
            // wrap round.
            ASSERT_EQ(run.exitCode, 0)
                << run.errors.substr(run.errors.size() > 2000 ? run.errors.size() - 2000 : 0);

            ASSERT_FALSE(run.transcript.empty());
            // The default makes a last line without a template fail the comparison instead of
            // throwing.
            EXPECT_EQ(run.transcript.back().value("template", ""), "GameEnd") << "the last thing shown";
            EXPECT_EQ(Events(run.transcript, "ending").size(), 1u);
            for (const json& ending : Events(run.transcript, "ending"))
                if (ending["good"].get<bool>()) ++goodEndings[policy];
            for (const json& line : run.transcript) {
                // The types are checked before the calls below, because reading a number as a
                // string would throw.
                ASSERT_TRUE(line["t"].is_number() && line["event"].is_string()) << line.dump();
                kindsSeen.insert(line["event"].get<std::string>());
                auto fields = kFields.find(line["event"].get<std::string>());
                // This has to stop the test, since the loop below goes through the iterator it
                // checks.
                ASSERT_NE(fields, kFields.end()) << "an undocumented kind: " << line.dump();
                for (const std::string& field : fields->second)
                    EXPECT_TRUE(line.contains(field)) << field << " missing in " << line.dump();
            }
            // The policy is the one that chose.
            const std::vector<json> choices = Events(run.transcript, "choice");
            EXPECT_FALSE(choices.empty());
            // Indexes start at 0, so "first" must always give 0 and "second" always 1. The random
            // policy has no fixed answer; -1 turns the check off.
            const int wanted = std::string(policy) == "first" ? 0 : std::string(policy) == "second" ? 1 : -1;
            for (const json& choice : choices) {
                if (wanted >= 0) {
                    EXPECT_EQ(choice["index"], wanted) << choice.dump();
                }
            }

            // The look back lists every reply taken, in the order taken.
            host::Storage::SetDataPath(data.path());
            // ChoiceRecord takes no path and depends on the data path set just above. Comparing
            // whole lists catches a missing, extra or misplaced reply as well as a wrong label.
            std::vector<std::string> taken, lookedBack;
            for (const json& choice : choices)
                taken.push_back(choice["app"].get<std::string>() + ": " + choice["label"].get<std::string>());
            for (const auto& choice : DataBank::ChoiceRecord::Read())
                lookedBack.push_back(choice.app + ": " + choice.label);
            EXPECT_EQ(lookedBack, taken);

            // After the ending nothing may be left to play: no open cluster or situation, and no
            // node saved for a later start.
            const e2e::Progress progress = e2e::ReadProgress(data.path(), profile);
            EXPECT_EQ(progress.openClusters, std::vector<std::string>{});
            EXPECT_EQ(progress.openSituations, std::vector<std::string>{});
            EXPECT_EQ(progress.savedNodes, 0u);
        }
    // Undocumented kinds have already stopped the test above, so this comparison finds the
    // opposite case, a documented kind that no story produced.
    std::set<std::string> documented;
    for (auto& [kind, fields] : kFields) documented.insert(kind);
    EXPECT_EQ(kindsSeen, documented) << "the shipped stories show every kind of line";
    // The good reply is not always in the same place.
    EXPECT_LT(goodEndings["first"], int(profiles.size()))
        << "always taking the first reply ends well in every life";
    // A policy with no good ending has no entry yet; the lookup creates it with 0, so the check
    // fails with its message.
    EXPECT_GT(goodEndings["second"], 0) << "always taking the second reply ends badly in every life";
}

// At the normal pace a life takes a quarter of an hour of game time or more, and at most
// twenty-five minutes.
TEST(Playthrough, EachLifeLastsFifteenToTwentyFiveMinutesOfGameTime) {
    // A figure of the stories, the same in every build; the other playthroughs run sanitized.
    if (testing_support::kSanitizedBuild) GTEST_SKIP() << "runs in the plain build";
    // The arguments are written out because FastPlay sets a time scale of 1000, and this test
    // measures the normal pace.
    for (int profile : e2e::ShippedProfiles()) {
        SCOPED_TRACE("profile " + std::to_string(profile));
        testing_support::TempDir data;
        const std::string transcript = data.File("play.jsonl");
        e2e::RunResult run = e2e::Run(
            {"--headless", "--data-dir", data.path(), "--assets", KEELSTONE_ASSETS_DIR, "--time-scale", "1",
             "--fixed-dt", "0.05", "--quit-at-end", "--new-game", std::to_string(profile), "--autoplay",
             "first", "--seed", "5", "--transcript", transcript},
            transcript);
        ASSERT_EQ(run.exitCode, 0);
        const std::vector<json> endings = Events(run.transcript, "ending");
        // Stops here if there is no ending, as the next lines read the first element. The times
        // are in seconds, so the accepted range runs from 900 to 1500, both ends included.
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_GE(endings[0]["t"].get<double>(), 15 * 60.0);
        EXPECT_LE(endings[0]["t"].get<double>(), 25 * 60.0);
    }
}

// The random policy gives the seed something to decide; with "first" the replies would agree under
// different seeds too. FastPlay's fixed frame step keeps the machine's speed out of the result.
// The times stay in the compared text, so they have to repeat as well.
TEST(Playthrough, TheSameSeedGivesTheSameTranscript) {
    std::vector<std::string> transcripts;
    for (int run = 0; run < 2; ++run) {
        testing_support::TempDir data;
        const std::string transcript = data.File("play.jsonl");
        e2e::RunResult result =
            e2e::Run(With(e2e::FastPlay(data.path()),
                          {"--new-game", std::to_string(e2e::ShippedProfiles().front()), "--autoplay",
                           "random", "--seed", "42", "--transcript", transcript}),
                     transcript);
        ASSERT_EQ(result.exitCode, 0);
        std::string text;
        for (const json& line : result.transcript) text += line.dump() + "\n";
        transcripts.push_back(text);
    }
    // Two empty transcripts would be equal and prove nothing.
    EXPECT_FALSE(transcripts[0].empty());
    EXPECT_EQ(transcripts[0], transcripts[1]);
}

// A player quits in the middle of the story and comes back: the story goes on where it stopped,
// and no message is lost on the way (a node that was under way may play again from its start).
TEST(Playthrough, AStoppedRunContinuesToTheEndingWithNoMessageLost) {
    // Takes the last shipped profile, where the seed test above takes the first.
    const std::string profile = std::to_string(e2e::ShippedProfiles().back());
    testing_support::TempDir whole, parts;

    const std::string wholeLog = whole.File("play.jsonl");
    e2e::RunResult uninterrupted = e2e::Run(
        With(e2e::FastPlay(whole.path()),
             {"--new-game", profile, "--autoplay", "first", "--seed", "9", "--transcript", wholeLog}),
        wholeLog);
    ASSERT_EQ(uninterrupted.exitCode, 0);
    // The uninterrupted run is played first because its ending time sets where the other one
    // stops: an ending at 1000 seconds gives a limit of 500. Without an ending, at(0) throws.
    const double end = Events(uninterrupted.transcript, "ending").at(0)["t"];

    const std::string firstLog = parts.File("first.jsonl"), secondLog = parts.File("second.jsonl");
    e2e::RunResult stopped =
        e2e::Run(With(e2e::FastPlay(parts.path()),
                      {"--new-game", profile, "--autoplay", "first", "--seed", "9", "--transcript", firstLog,
                       "--max-seconds", std::to_string(end / 2)}),
                 firstLog);
    // Exit code 3 means the time limit ended the run. The two checks that follow make sure it
    // stopped inside the story, after some messages and before the ending.
    ASSERT_EQ(stopped.exitCode, 3) << "stopped before the ending";
    EXPECT_TRUE(Events(stopped.transcript, "ending").empty());
    ASSERT_FALSE(Events(stopped.transcript, "message").empty());

    // The saved shade holds banners the stopped run showed, each as it last read.
    host::Storage::SetDataPath(parts.path());
    // Each banner becomes "app id: text", the form the saved rows are put into below. A banner
    // that changed adds one entry for each text it showed.
    std::set<std::string> shown;
    for (const json& banner : Events(stopped.transcript, "banner"))
        shown.insert(banner["app"].get<std::string>() + " " + banner["id"].get<std::string>() + ": " +
                     banner["text"].get<std::string>());
    const auto kept = DataBank::ShadeRecord::Resume();
    // Released before the resumed run starts, as that run opens the same saved game from another
    // process.
    DataBank::StoryStep::ReleaseConnection();
    // An empty shade would let the loop below pass without checking anything.
    ASSERT_TRUE(kept && !kept->empty());
    for (const auto& row : *kept) {
        std::string text;
        // Lines are joined as the transcript writes them: "Hi" and "Two new" become "Hi | Two
        // new".
        for (const std::string& line : row.lines) text += (text.empty() ? "" : " | ") + line;
        EXPECT_TRUE(shown.count(row.app + " " + row.id + ": " + text)) << "never shown: " << text;
    }

    // Uses the stopped run's folder but seed 10 instead of 9, so the messages must come out the
    // same without the original seed.
    e2e::RunResult resumed =
        e2e::Run(With(e2e::FastPlay(parts.path()),
                      {"--continue", "--autoplay", "first", "--seed", "10", "--transcript", secondLog}),
                 secondLog);
    ASSERT_EQ(resumed.exitCode, 0);
    EXPECT_EQ(Events(resumed.transcript, "ending").size(), 1u);

    std::vector<json> both = stopped.transcript;
    both.insert(both.end(), resumed.transcript.begin(), resumed.transcript.end());
    const std::map<std::string, int> expected = MessageCounts(uninterrupted.transcript);
    const std::map<std::string, int> got = MessageCounts(both);
    // More copies than expected are accepted because a node may play again: 2 against 1 passes, 1
    // against 2 is a loss.
    for (auto& [message, count] : expected) {
        auto it = got.find(message);
        EXPECT_TRUE(it != got.end() && it->second >= count) << "lost: " << message;
    }
    // The reverse check: resuming must not bring in a message the uninterrupted run never had.
    for (auto& [message, count] : got)
        EXPECT_TRUE(expected.count(message)) << "not in the story: " << message;

    const e2e::Progress progress = e2e::ReadProgress(parts.path(), std::stoi(profile));
    EXPECT_EQ(progress.openSituations, std::vector<std::string>{});
    EXPECT_EQ(progress.savedNodes, 0u);
}

}  // namespace
