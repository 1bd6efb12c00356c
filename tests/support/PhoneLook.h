#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "Screen.h"
#include "TestSupport.h"
#include "shell/Utility.h"
#include "story/AppCallbackEvent.h"

namespace testing_support {

// The real phone, home page and all, with the given app scenes over the working database and the
// built assets, drawn headless to be looked at as a player sees it.
class HomePhoneLook : public testing::Test {
protected:
    // A still story sends nothing by itself: only what the test delivers arrives.
    enum class Story { Runs, Still };

    HostFixture host;
    Screen screen;
    FixtureDb db = FixtureDb::Working();

    void SetUp() override;
    // Builds the home page with these app scenes and waits until every app is in its window.
    void BuildPhone(std::initializer_list<void (*)()> registerAppScenes, Story story = Story::Runs);
    // Opens the app and lets its window finish sliding in.
    void Open(Utility::App app);
};

// The phone over the shipped story's profile and news rows, with no history yet, for the news,
// bank and circle apps; the story stays still.
class PhoneLook : public HomePhoneLook {
protected:
    void SetUp() override;
    // Calls the listener with its argument, as a taken callback would.
    static void Run(AppCallbackEvent::Listener listener, std::vector<std::string> arg);
};

}  // namespace testing_support
