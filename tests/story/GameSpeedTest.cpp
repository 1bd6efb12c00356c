/*
 * Checks that the digit keys 1, 2 and 3 set the clock's scale to 1, 5 and 10, while the keypad and
 * Escape leave it alone.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "story/GameSpeed.h"

namespace {

using host::KeyCode;

TEST(GameSpeedTest, DigitKeysSetTheClockAndTheLaterKeyWinsInOneFrame) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float expected;
    };
    const Case cases[] = {
        {"2 is the fast speed", {KeyCode::Alpha2}, 5},
        {"3 is twice that", {KeyCode::Alpha3}, 10},
        {"2 and 3 together", {KeyCode::Alpha2, KeyCode::Alpha3}, 10},
        {"3 then 1 in one frame still checks 1 first", {KeyCode::Alpha3, KeyCode::Alpha1}, 10},
        {"1 is real time", {KeyCode::Alpha1}, 1},
        {"the keypad does nothing", {KeyCode::Keypad2}, 7},
    };
    testing_support::HostFixture host;
    host::Input::EnsureInstalled();
    host::Object::Create("Debug")->AddComponent<GameSpeed>();
    host.runner.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 is no key's speed, so an untouched clock shows up as 7 and a case cannot pass on the
        // value left by the one before.
        host::Time::timeScale = 7;
        // All keys go down before the frame runs, so the result follows the order in which the
        // digits are tested, not pressed: 3 then 1 gives 10.
        for (KeyCode key : c.keys) host::Input::PressKey(key);
        host.runner.Frame();
        EXPECT_EQ(host::Time::timeScale, c.expected);
    }
    host::Time::timeScale = 1;
}

// Nothing is cleared on Escape, so nothing claims it was.
TEST(GameSpeedTest, EscapeChangesNothingAndLogsNothing) {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    host::Input::EnsureInstalled();
    host::Object::Create("Debug")->AddComponent<GameSpeed>();
    host.runner.Frame();
    host::Input::PressKey(KeyCode::Escape);
    host.runner.Frame();
    EXPECT_TRUE(log.lines().empty()) << log.Texts().front();
    EXPECT_EQ(host::Time::timeScale, 1.f);
}

}  // namespace
