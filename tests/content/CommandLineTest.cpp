/*
 * Runs the content tool as a child process on a small story written to a temporary folder, and
 * checks its exit code and what it prints. A test lays out the sources with Write(), forms the
 * command line with Args() and runs it with Tool(); the sources must be on disk first, because
 * files and arguments are all the tool gets from the test. The picture test also compiles the same
 * folder inside the test process, where it can compare the exact list of messages.
 */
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

// The shell splits `arguments` at spaces, so one string can carry a command together with its
// options.
ToolRun Tool(const std::string& arguments) {
    ToolRun run;
    // popen with "r" captures standard output alone; 2>&1 sends the errors down the same pipe.
    std::string command = std::string(KEELSTONE_CONTENT_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The tests expect 0 or 1, so -1 fails them whichever outcome they wait for.
    if (!pipe) return {-1, "cannot start " + command};
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    // pclose gives a wait status, not the exit code: on Linux an exit with 1 comes back as 256,
    // and WEXITSTATUS takes the 1 out of it. That is meaningful only after a normal exit, so
    // anything else becomes -1.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A story folder on disk, with a pictures folder beside it.
class ContentCommand : public ::testing::Test {
protected:
    // Must stay above the two paths: members are initialised in order of declaration, and both
    // paths call root.File().
    testing_support::TempDir root;
    std::string story = root.File("story");
    std::string pictures = root.File("pictures");

    // May be called again within a test: existing folders are accepted and the files are
    // overwritten. Each stream is a temporary that closes at its semicolon, so the tool finds
    // complete files.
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
    // One edit causes both messages: 'd' does not exist, and 'c' loses the link that led to it.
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
    // Building again over the existing file must give the same bytes, so nothing that varies
    // between runs may enter the database.
    std::vector<uint8_t> first = host::Storage::ReadAllBytes(db);
    EXPECT_EQ(Tool(Args("build") + " -o " + db).exitCode, 0);
    EXPECT_TRUE(first == host::Storage::ReadAllBytes(db));
}

// The first bytes of a PNG of that size: all the check reads.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length 4 keeps the zero bytes, where a plain literal would end at the first.
    // 0x0d is 13, the size of the IHDR data: 4 for the width, 4 for the height and the 5 added
    // last.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the high byte first: 960 is 0x3C0 and becomes 00 00 03 C0.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xFF);
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// PNG pictures are shown as they are, so their size is checked; the news item may name either kind.
TEST_F(ContentCommand, PngPicturesAreCheckedForTheSizeTheyAreShownAt) {
    // The profile still names 'pic' throughout the loop below, so photo.png is checked although no
    // news item uses it.
    Write(kProfile);
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;  // "" for none
    } cases[] = {
        {"960 × 540", PngHeader(960, 540), ""},
        {"a larger 16:9", PngHeader(1920, 1080), ""},
        {"not 16:9", PngHeader(800, 800),
         "warning: this picture is 800×800 and would be stretched: news pictures are shown 16:9, as 960×540"},
        {"too small", PngHeader(480, 270),
         "warning: this picture is 480×270, smaller than the 960×540 it is shown at, and would look blurred"},
        {"too large", PngHeader(3840, 2160),
         "warning: this picture is 3840×2160: scale it to 960×540, which is all the phone shows, to keep the "
         "game small"},
        {"not a PNG", "GIF89a and so on",
         "error: this file is not a PNG picture: save it as PNG, or draw it as SVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same photo.png; binary mode keeps the line-end bytes of the
        // signature as they are.
        std::ofstream(pictures + "/photo.png", std::ios::binary) << c.bytes;
        content::Diagnostics reading;
        auto compiled = content::Compile(content::ReadSourceFolder(story, pictures, reading));
        std::vector<std::string> expected;
        if (!c.expected.empty()) expected.push_back(pictures + "/photo.png: " + c.expected);
        EXPECT_EQ(Messages(compiled.diagnostics), expected);
    }

    std::ofstream(pictures + "/photo.png", std::ios::binary) << PngHeader(960, 540);
    Write(Edit(kProfile, "picture: pic", "picture: photo"));
    EXPECT_EQ(Tool(Args("check")).exitCode, 0);
    // The story names a picture without its extension, so 'photo' would now fit two files.
    std::ofstream(pictures + "/photo.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    ToolRun both = Tool(Args("check"));
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_NE(both.output.find(pictures +
                               "/photo.png: error: there is also a photo.svg; keep one picture of that name"),
              std::string::npos)
        << both.output;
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
    // rfind from position 0 can match only at the very start, so nothing, not even a message on
    // standard error, may come before the graph.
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
