/*
 * Checks how TextProgression turns a writer's words per minute into seconds per character,
 * counting 5.5 characters to a word. A writer without a usable profile falls back to the "Player"
 * profile, then to a built-in speed, with an error logged at each miss.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "apps/text/TextProgression.h"
#include "host/Object.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TypingSpeedTest, TheLastMatchingProfileWinsAndMissingOnesFallBackToThePlayer) {
    testing_support::HostFixture host;
    struct Case {
        const char* what;
        std::vector<TextingProfile> profiles;
        const char* writer;
        float secondsPerCharacter;
        Lines log;
    } cases[] = {
        {"a match", {{"Ada", 60}}, "Ada", 60.f / 330, {}},
        {"the later of two", {{"Ada", 30}, {"Ada", 120}}, "Ada", 60.f / 660, {}},
        {"none for the writer", {{"Player", 60}}, "Ada", 60.f / 330, {"ERROR: No typing speed set for Ada"}},
        {"set to zero",
         {{"Ada", 0}, {"Player", 60}},
         "Ada",
         60.f / 330,
         {"ERROR: No typing speed set for Ada"}},
        {"nobody set",
         {},
         "Ada",
         60.f / 660,
         {"ERROR: No typing speed set for Ada", "ERROR: No typing speed set for Player"}},
        {"names compare exactly",
         {{"ada", 30}, {"Player", 120}},
         "Ada",
         60.f / 660,
         {"ERROR: No typing speed set for Ada"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* prog = host::Object::Create("Conversation")->AddComponent<TextProgression>();
        prog->textingProfiles = k.profiles;
        // Created after the component so the capture holds only what GetTypingSpeed logs, and anew
        // in each pass so one case's errors don't reach the next.
        testing_support::LogCapture log;
        EXPECT_FLOAT_EQ(prog->GetTypingSpeed(k.writer), k.secondsPerCharacter);
        EXPECT_EQ(log.Texts(), k.log);
    }
}

TEST(TypingSpeedTest, FiveCharactersAtSixtyWordsAMinuteTakeNineTenthsOfASecond) {
    testing_support::HostFixture host;
    auto* prog = host::Object::Create("Conversation")->AddComponent<TextProgression>();
    prog->textingProfiles = {{"Ada", 60}};
    // 60 words of 5.5 characters make 330 a minute, so 60 / 330 = 0.1818 seconds each and 0.909
    // for five.
    EXPECT_NEAR(5 * prog->GetTypingSpeed("Ada"), 0.909, 0.001);
}

}  // namespace
