#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "StorySources.h"
#include "TestSupport.h"
#include "host/Storage.h"

namespace {

using namespace content_test;

struct ToolRun {
    int exitCode = 0;
    std::string output;  // standard output and error together
};

ToolRun Tool(const std::string& arguments) {
    ToolRun run;
    std::string command = std::string(KEELSTONE_CONTENT_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot start " + command};
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A story folder on disk, with a pictures folder beside it.
class ContentCommand : public ::testing::Test {
protected:
    testing_support::TempDir root;
    std::string story = root.File("story");
    std::string pictures = root.File("pictures");

    void Write(const std::string& profile) {
        std::filesystem::create_directories(story + "/profiles");
        std::filesystem::create_directories(pictures);
        std::ofstream(story + "/members.yaml") << kMembers;
        std::ofstream(story + "/profiles/p.yaml") << profile;
        std::ofstream(pictures + "/pic.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    }
    std::string Args(const std::string& command) const {
        return command + " " + story + " --pictures " + pictures;
    }
};

TEST_F(ContentCommand, CheckPrintsProblemsWithTheirPlaceAndFailsOnErrors) {
    Write(Edit(kProfile, "next: [b, c]", "next: [b, d]"));
    ToolRun run = Tool(Args("check"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(story + "/profiles/p.yaml:17:19: error: no node 'd' in this situation\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(story + "/profiles/p.yaml:22:13: warning: node 'c' is never reached"),
              std::string::npos);
    EXPECT_NE(run.output.find("1 profiles, 1 errors, 1 warnings"), std::string::npos) << run.output;

    Write(kProfile);
    EXPECT_EQ(Tool(Args("check")).exitCode, 0);
}

TEST_F(ContentCommand, BuildWritesTheDatabaseOnlyFromSoundSources) {
    std::string db = root.File("out.db");
    Write(Edit(kProfile, "picture: pic", "picture: gone"));
    ToolRun refused = Tool(Args("build") + " -o " + db);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("there is no picture 'gone'"), std::string::npos) << refused.output;
    EXPECT_FALSE(host::Storage::Exists(db));

    Write(kProfile);
    ToolRun built = Tool(Args("build") + " -o " + db);
    EXPECT_EQ(built.exitCode, 0) << built.output;
    ASSERT_TRUE(host::Storage::Exists(db));
    EXPECT_FALSE(host::Storage::Exists(db + ".tmp"));
    std::vector<uint8_t> first = host::Storage::ReadAllBytes(db);
    EXPECT_EQ(Tool(Args("build") + " -o " + db).exitCode, 0);
    EXPECT_TRUE(first == host::Storage::ReadAllBytes(db));
}

TEST_F(ContentCommand, AnalyzeAndGraphDescribeTheStory) {
    Write(kProfile);
    ToolRun text = Tool(Args("analyze"));
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.output.find("p - Ann (Red, profile 1)"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("paths       4 combinations of choices; 2 orders of situations"),
              std::string::npos)
        << text.output;

    ToolRun json = Tool(Args("analyze") + " --json");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(json.output.find("\"choicePaths\": 4"), std::string::npos) << json.output;

    ToolRun graph = Tool(Args("graph") + " --profile p");
    EXPECT_EQ(graph.exitCode, 0);
    EXPECT_EQ(graph.output.rfind("digraph \"p\" {", 0), 0u) << graph.output;
    EXPECT_NE(graph.output.find("\"s1/a\" -> \"s1/b\" [label=\"1: Yes\"];"), std::string::npos)
        << graph.output;
    EXPECT_NE(graph.output.find("\"s3/m1\" -> \"s3/m3\" [label=\"2: No\"];"), std::string::npos)
        << graph.output;

    ToolRun unknown = Tool(Args("graph") + " --profile nobody");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("no profile 'nobody'"), std::string::npos);
}

}  // namespace
