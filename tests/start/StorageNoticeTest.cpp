#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/StorageTrouble.h"
#include "host/Object.h"
#include "host/Time.h"
#include "start/StorageNotice.h"

namespace {

using DataBank::StorageTrouble;

struct StorageNoticeTest : testing::Test {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    host::Object* card = nullptr;

    void SetUp() override {
        host::Object* root = host::Object::Create("StorageNotice");
        auto* notice = root->AddComponent<StorageNotice>();
        notice->card = card = host::Object::Create("Card", root);
        card->SetActive(false);
        host::Time::timeScale = 20;
    }
    void TearDown() override { StorageTrouble::ResetForTest(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.runner.Frame();
    }
};

// A write the host could not keep stops the story's clock though no step is queued (the
// browser's refused storage: the database takes the write, nothing keeps it); the clock runs
// on at its own speed once the trouble clears.
TEST_F(StorageNoticeTest, AWriteNothingKeepsStopsTheClockUntilItClears) {
    Frames(2);
    StorageTrouble::Report(StorageTrouble::Kind::Unwritable, "the browser keeps no saves");
    Frames(1);
    const double stopped = host::Time::time;
    Frames(30);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(host::Time::timeScale, 0);
    EXPECT_EQ(host::Time::time, stopped);
    StorageTrouble::Clear();
    Frames(2);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(host::Time::timeScale, 20);
    EXPECT_GT(host::Time::time, stopped);
}

// A saved game that cannot be read is named, but the clock is left alone: the player goes on
// to the start page's New game.
TEST_F(StorageNoticeTest, AnUnreadableGameIsNamedWithoutStoppingTheClock) {
    StorageTrouble::Report(StorageTrouble::Kind::Unreadable, "not a database");
    Frames(2);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(host::Time::timeScale, 20);
}

}  // namespace
