/*
 * Tests clip loading and the record of plays without an open audio device. SetUp writes small WAV
 * files into the data folder, points the asset path there, and empties the static clip cache and
 * play record so that tests do not see each other's clips.
 */
#include <filesystem>
#include <fstream>

#include "UiTestKit.h"
#include "host/Storage.h"
#include "host/audio/Audio.h"

using namespace host;

namespace {

// A mono 16-bit WAV of `samples` silent samples at 8 kHz.
void WriteWav(const std::string& path, uint32_t samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The size field counts what follows it: 800 samples make 1600 data bytes and a value of 1636.
    // Comma operators run left to right, which keeps the fields in file order.
    f.write("RIFF", 4), u32(36 + samples * 2), f.write("WAVE", 4);
    f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    f.write("data", 4), u32(samples * 2);
    std::string silence(samples * 2, '\0');
    f.write(silence.data(), std::streamsize(silence.size()));
}

class AudioTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(host.data.File("sounds"));
        WriteWav(host.data.File("sounds/Tap.wav"), 800);
        // 4000 samples at 8000 per second last the 0.5 seconds checked below.
        WriteWav(host.data.File("sounds/Ping.wav"), 4000);
        Storage::SetAppDataPath(host.data.path());
        AudioClip::ClearCache();
        Audio::ClearPlayed();
    }
};

TEST_F(AudioTest, HeadlessPlaysAreRecordedInOrder) {
    ASSERT_FALSE(Audio::isOpen());
    auto tap = AudioClip::Load("sounds/Tap.wav");
    auto ping = AudioClip::Load("sounds/Ping.wav");
    ASSERT_TRUE(tap && ping);
    EXPECT_EQ(tap->name(), "Tap");
    EXPECT_NEAR(ping->length(), 0.5f, 0.01f);
    EXPECT_EQ(AudioClip::Load("sounds/Tap.wav"), tap);  // loaded once
    Audio::PlayOneShot(tap);
    Audio::PlayClipAtPoint(ping, {1, 2, 3});
    Audio::PlayOneShot(tap);  // overlapping plays of one clip are fine
    // A null clip is accepted and adds nothing to the record.
    Audio::PlayOneShot(nullptr);
    EXPECT_EQ(Audio::PlayedClips(), (std::vector<std::string>{"Tap", "Ping", "Tap"}));
    World::Reset();  // the next test's world starts with an empty record
    EXPECT_TRUE(Audio::PlayedClips().empty());
}

TEST_F(AudioTest, MissingOrBrokenFilesGiveNoClip) {
    testing_support::LogCapture log;
    EXPECT_EQ(AudioClip::Load("sounds/Nope.wav"), nullptr);
    std::ofstream(host.data.File("sounds/Bad.wav")) << "not a wave file";
    EXPECT_EQ(AudioClip::Load("sounds/Bad.wav"), nullptr);
    // Each failed load logs one line.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].first, LogLevel::Error);
}

}  // namespace
