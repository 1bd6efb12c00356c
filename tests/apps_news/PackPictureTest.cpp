#include <gtest/gtest.h>

#include "FolderPack.h"
#include "SmallPack.h"
#include "TestSupport.h"
#include "apps/news/NewsOperations.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Sprite.h"
#include "story/PackRules.h"

namespace {

// A pack game's news pictures are rows of its pack: a name the pack holds is drawn, whatever the
// assets folder has; one it lacks leaves the picture empty and says so.
TEST(PackPicture, ANewsPictureOfAPackGameIsReadFromThePack) {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    UseStoryPackRules();
    testing_support::TempDir story;
    testing_support::WriteSmallStory(story.path());
    const std::string pack = story.File("small.keelstone");
    ASSERT_TRUE(content::BuildFolderPack(story.path(), pack, "test").empty());
    auto* icon = host::Object::Create("Icon")->AddComponent<host::Image>();

    NewsOperations::SetPackIcon(pack, "pic", icon);
    ASSERT_NE(icon->sprite(), nullptr);
    EXPECT_FLOAT_EQ(icon->sprite()->width(), 960);

    auto* other = host::Object::Create("Other")->AddComponent<host::Image>();
    NewsOperations::SetPackIcon(pack, "storm", other);
    EXPECT_EQ(other->sprite(), nullptr);
    EXPECT_TRUE(log.Contains("News picture not in the story pack: storm"));
}

}  // namespace
