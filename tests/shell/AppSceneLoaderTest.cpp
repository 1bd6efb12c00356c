/*
 * Checks that queued scenes are loaded one after another by a single routine and that
 * ScenesLoaded() turns true only when the queue is done. The registered scene builders write their
 * name and the frame number into built, which gives the tests both the order and the timing of the
 * loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Time.h"
#include "shell/AppSceneLoader.h"

namespace {

struct AppSceneLoaderTest : testing::Test {
    // Expressions such as host.runner mean this member, while host:: still means the namespace,
    // because a name before :: is never looked up as a variable.
    testing_support::HostFixture host;
    std::vector<std::string> built;
    AppSceneLoader* loader = nullptr;

    void SetUp() override {
        // The builders run later, during a load, so each captures its own copy of the name. An
        // entry looks like "SceneA@3": the first six characters are the scene, and the frame
        // number starts at index 7.
        for (std::string name : {"SceneA", "SceneB", "SceneC"})
            host::SceneManager::Register(name, [this, name] {
                built.push_back(name + "@" + std::to_string(host::Time::frameCount));
                host::Object::Create(name + "Root");
            });
        loader = host::Object::Create("Loader")->AddComponent<AppSceneLoader>();
    }
};

TEST_F(AppSceneLoaderTest, LoadsQueuedScenesOneAtATimeInQueueOrder) {
    loader->LoadAppScene(Utility::Text, "SceneA");
    loader->LoadAppScene(Utility::Mail, "SceneB");
    EXPECT_FALSE(loader->ScenesLoaded());
    ASSERT_TRUE(host.runner.RunUntil([&] { return loader->ScenesLoaded(); }, 2));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].substr(0, 6), "SceneA");
    EXPECT_EQ(built[1].substr(0, 6), "SceneB");
    // One scene per load: the second is only asked for after the first is done.
    EXPECT_LT(std::stoi(built[0].substr(7)), std::stoi(built[1].substr(7)));
    EXPECT_TRUE(host::SceneManager::IsLoaded("SceneB"));
}

TEST_F(AppSceneLoaderTest, StaysUnfinishedUntilTheRoutineHasEmptiedTheQueue) {
    loader->LoadAppScene(Utility::Text, "SceneA");
    // Watch every frame: the flag may only turn true once the scene exists and the routine ended.
    bool sawTrueBeforeBuilt = false;
    for (int i = 0; i < 10 && !loader->ScenesLoaded(); ++i) {
        host.runner.Frame();
        if (loader->ScenesLoaded() && built.empty()) sawTrueBeforeBuilt = true;
    }
    EXPECT_FALSE(sawTrueBeforeBuilt);
    EXPECT_TRUE(loader->ScenesLoaded());
    EXPECT_EQ(loader->async, nullptr);
    EXPECT_FALSE(loader->m_loadSceneRoutine.IsRunning());
}

// A bad entry must not stop the routine: the two before SceneC build nothing, yet SceneC is still
// reached.
TEST_F(AppSceneLoaderTest, SkipsEmptyAndUnknownNamesAndGoesOn) {
    testing_support::LogCapture log;
    loader->LoadAppScene(Utility::Text, "");
    loader->LoadAppScene(Utility::Mail, "NoSuchScene");
    loader->LoadAppScene(Utility::News, "SceneC");
    ASSERT_TRUE(host.runner.RunUntil([&] { return loader->ScenesLoaded(); }, 2));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].substr(0, 6), "SceneC");
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    EXPECT_FALSE(loader->LoadSceneAdditive(""));
}

TEST_F(AppSceneLoaderTest, EntriesQueuedDuringALoadJoinTheRunningRoutine) {
    loader->LoadAppScene(Utility::Text, "SceneA");
    // A copy of the handle from before the second request. Had that request started a new routine
    // in place of this one, the copy would no longer be running.
    auto first = loader->m_loadSceneRoutine;
    host.runner.Frame();
    loader->LoadAppScene(Utility::Mail, "SceneB");
    EXPECT_TRUE(first.IsRunning());
    ASSERT_TRUE(host.runner.RunUntil([&] { return loader->ScenesLoaded(); }, 2));
    EXPECT_EQ(built.size(), 2u);
}

TEST_F(AppSceneLoaderTest, IsLoadedWhenNothingWasEverQueued) { EXPECT_TRUE(loader->ScenesLoaded()); }

}  // namespace
