#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Prefs.h"
#include "host/audio/Audio.h"
#include "shell/Sound.h"

namespace {

// The volume and mute apply at once and are there again after a restart.
TEST(SoundSettings, VolumeAndMuteApplyAtOnceAndAreKept) {
    testing_support::HostFixture host;
    EXPECT_EQ(Sound::Volume(), 100);
    Sound::SetVolume(50);
    EXPECT_FLOAT_EQ(host::Audio::MasterVolume(), 0.5f);
    Sound::SetMuted(true);
    EXPECT_FLOAT_EQ(host::Audio::MasterVolume(), 0.f);
    host::Prefs::Reload();
    EXPECT_EQ(Sound::Volume(), 50);
    EXPECT_TRUE(Sound::Muted());
    Sound::SetMuted(false);
    EXPECT_FLOAT_EQ(host::Audio::MasterVolume(), 0.5f);
    Sound::SetVolume(100);
}

}  // namespace
