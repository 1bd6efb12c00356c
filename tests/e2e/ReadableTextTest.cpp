// The smallest window the desktop allows still draws every text of a playthrough large enough to
// read.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "InProcessPlay.h"
#include "TestSupport.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/render/WindowBackend.h"
#include "host/ui/Label.h"
#include "layouts/GameScenes.h"
#include "player/AutoPlayer.h"

namespace {

// Below about this many pixels a line of text stops being read and starts being guessed.
constexpr float kReadablePixels = 9.f;

// The size starts at the largest float, so the first non-empty label looked at always replaces it.
struct SmallestText {
    float size = std::numeric_limits<float>::max();
    std::string text;
};

// Walks every root of the world and keeps the smallest size found over all calls. Labels without
// text draw nothing to read and are passed over, and an equal size keeps the label found first.
void Look(SmallestText& smallest) {
    for (host::Object* root : host::World::Get().Roots())
        for (host::Label* label : root->GetComponentsInChildren<host::Label>()) {
            if (label->text().empty() || label->effectiveFontSize() >= smallest.size) continue;
            smallest.size = label->effectiveFontSize();
            smallest.text = label->gameObject()->name() + ": " + label->text();
        }
}

TEST(WindowSize, EveryTextOfAPlaythroughIsReadableInTheSmallestWindow) {
    testing_support::HostFixture host;
    AutoPlayer* player = e2e::StartFirstReplyPlay(1);

    host::HeadlessRunner runner(0.05f);
    SmallestText smallest;
    for (int frame = 0; !player->Finished() && frame < 20000; ++frame) {
        runner.Frame();
        if (frame % 4 == 0) Look(smallest);
    }
    host::Time::timeScale = 1;
    ASSERT_TRUE(player->Finished()) << player->Failure();
    EXPECT_GE(smallest.size * host::WindowBackend::kMinimumScale, kReadablePixels)
        << smallest.size << " units: " << smallest.text;
}

}  // namespace
