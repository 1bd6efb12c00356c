/*
 * Checks that the audio manager looks up a clip by its enum value and plays it at the main camera,
 * first through a replaced play function and then through the host's own audio. The host keeps its
 * cache and its list of played clips globally, so the second test clears them before it begins.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Camera.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "host/audio/Audio.h"
#include "host/ui/RectTransform.h"
#include "shell/AudioManager.h"

namespace {

using AudioManaging::AudioClip;
using AudioManaging::AudioEnum;
using AudioManaging::AudioManager;

TEST(AudioManager, PlaysTheMappedClipOnceAtTheMainCameraAndIsSilentOtherwise) {
    testing_support::HostFixture host;
    host::Object* camera = host::Object::Create("Main Camera");
    camera->AddComponent<host::Camera>()->isMain = true;
    camera->transform()->SetPosition({3, 4, 0});
    auto* audio = host::Object::Create("Audio")->AddComponent<AudioManager>();
    ASSERT_EQ(AudioManager::Instance, audio);

    auto ding = std::make_shared<const AudioClip>(AudioClip{"ding"});
    // The map is keyed by the plain integer, so the enum value has to be cast.
    audio->AudioClipMap.Add(int(AudioEnum::Bank_Notifi), ding);
    std::vector<std::pair<std::string, host::Vec3>> played;
    AudioManager::PlayClipAtPoint = [&](const AudioManager::Clip& clip, host::Vec3 at) {
        played.emplace_back(clip->name, at);
    };

    audio->Play(AudioEnum::Bank_Notifi);
    audio->Play(AudioEnum::Text_Received);  // no clip for it
    audio->Play(AudioEnum::Bank_Notifi);    // plays overlap: each call is its own one-shot
    // The function captures the local list by reference, so it must be taken out before the test
    // ends.
    AudioManager::PlayClipAtPoint = nullptr;

    // Three calls but two plays, as Text_Received has no entry in the map.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].first, "ding");
    EXPECT_EQ(played[0].second, host::Vec3(3, 4, 0));
}

TEST(AudioManager, PlaysThroughTheHostAndReportsAMissingFileOnce) {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    host::Audio::ClearPlayed();
    // A result cached by an earlier test could otherwise hide the message expected below.
    host::AudioClip::ClearCache();
    auto* audio = host::Object::Create("Audio")->AddComponent<AudioManager>();
    audio->AudioClipMap.Add(int(AudioEnum::Text_Sent),
                            std::make_shared<const AudioClip>(AudioClip{host.data.File("missing.wav")}));
    audio->Play(AudioEnum::Text_Sent);
    audio->Play(AudioEnum::Text_Sent);
    EXPECT_TRUE(host::Audio::PlayedClips().empty());
    // Two attempts but one message: the failure is remembered, so a missing file does not fill the
    // log on each play.
    EXPECT_EQ(log.Texts().size(), 1u);

    // The game's own sounds, by their asset names.
    host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    audio->AudioClipMap.Add(int(AudioEnum::Bank_Notifi),
                            std::make_shared<const AudioClip>(AudioClip{"sounds/Bank_Notifi.wav"}));
    audio->Play(AudioEnum::Bank_Notifi);
    audio->Play(AudioEnum::Bank_Notifi);
    // Put back before the check, so later tests find the usual path. The played names carry
    // neither folder nor extension.
    host::Storage::SetAppDataPath(host::Storage::DefaultAppDataPath());
    EXPECT_EQ(host::Audio::PlayedClips(), (std::vector<std::string>{"Bank_Notifi", "Bank_Notifi"}));
    host::Audio::ClearPlayed();
}

}  // namespace
