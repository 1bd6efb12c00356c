#include <gtest/gtest.h>

#include <filesystem>

#include "Diagnostics.h"
#include "StoryAnalyzer.h"
#include "StoryLoader.h"
#include "host/Storage.h"

namespace {

const std::string kContent = std::string(KEELSTONE_SOURCE_DIR) + "/content";
const std::string kPictures = std::string(KEELSTONE_SOURCE_DIR) + "/assets/news_pic";

content::CompiledStory CompileShipped() {
    content::Diagnostics reading;
    content::SourceSet sources = content::ReadSourceFolder(kContent, kPictures, reading);
    EXPECT_FALSE(reading.HasErrors());
    return content::Compile(sources);
}

// What the game ships must pass the checks without a single warning.
TEST(ShippedContent, IsClean) {
    content::CompiledStory compiled = CompileShipped();
    std::vector<std::string> problems;
    for (const auto& d : compiled.diagnostics.Sorted()) problems.push_back(content::Diagnostics::Format(d));
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_GE(compiled.story.profiles.size(), 2u);
}

// Every shipped profile is a whole story: both endings can happen, and its size is what the
// game promises (three or four clusters, a dozen situations in all three story apps).
TEST(ShippedContent, EveryProfileCanEndWellAndBadly) {
    content::CompiledStory compiled = CompileShipped();
    for (const content::Profile& p : compiled.story.profiles) {
        SCOPED_TRACE(p.id);
        content::ProfileAnalysis a = content::AnalyzeProfile(compiled.story, p);
        EXPECT_TRUE(a.exact);
        EXPECT_TRUE(a.goodEnding) << content::FormatAnalysis(a);
        EXPECT_TRUE(a.badEnding) << content::FormatAnalysis(a);
        EXPECT_GE(a.clusters, 3);
        EXPECT_LE(a.clusters, 4);
        EXPECT_GE(a.situations, 12);
        EXPECT_GT(a.textSituations, 0);
        EXPECT_GT(a.mailSituations, 0);
        EXPECT_GT(a.newsSituations, 0);
    }
}

// The build puts the compiled stories where the game looks for them.
TEST(ShippedContent, TheBuildShipsTheDatabase) {
    std::string shipped = std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db";
    ASSERT_TRUE(host::Storage::Exists(shipped)) << shipped;
    std::vector<uint8_t> bytes = host::Storage::ReadAllBytes(shipped);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "SQLite format 3");
}

}  // namespace
