/*
 * Plays one game from the first message to its end in a temporary home laid out the old way, with
 * settings, log and saves all in one folder, then looks at where each file ended up. The old files
 * are written first, the environment then points the child process at that home, and the checks
 * read the disk only after the run has exited.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameRun.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a file that was not moved fails the
// searches below instead of throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A player of an older version, started from the menu with no --data-dir: the reading settings
// they chose move with the preferences into the config folder, the log into the state folder,
// and the saves stay where they were.
TEST(DesktopFolders, AnOldLayoutMovesOnceAndThePlayerKeepsTheirSettings) {
    testing_support::TempDir home;
    const std::string share = home.File(".local/share/keelstone"), config = home.File(".config/keelstone"),
                      state = home.File("state/keelstone");
    fs::create_directories(share);
    // The unnamed stream is closed at the end of its statement, so the text is on disk before the
    // game starts.
    std::ofstream(share + "/prefs.json") << R"({"Profile": 1, "Ended": 1, "ReadingTextSize": 2})";
    std::ofstream(share + "/keelstone.log") << "a line from the older game\n";
    // An empty value removes the variable from the child, so the data folder falls back to
    // .local/share under HOME. A relative XDG path must be ignored, which leaves .config for the
    // preferences; only the state folder comes from its variable.
    const e2e::Environment env = {{"HOME", home.path()},
                                  {"XDG_DATA_HOME", ""},
                                  {"XDG_CONFIG_HOME", "relative/ignored"},
                                  {"XDG_STATE_HOME", home.File("state")}};
    // The shared FastPlay arguments are not used because they name a data folder.
    std::vector<std::string> args = {"--headless",
                                     "--assets",
                                     KEELSTONE_ASSETS_DIR,
                                     "--time-scale",
                                     "1000",
                                     "--fixed-dt",
                                     "0.05",
                                     "--quit-at-end",
                                     "--new-game",
                                     "1",
                                     "--autoplay",
                                     "first",
                                     "--seed",
                                     "7"};
    const e2e::RunResult run = e2e::Run(args, "", env);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    const std::string prefs = ReadFile(config + "/prefs.json");
    EXPECT_NE(prefs.find("\"ReadingTextSize\": 2"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"Ended\": 1"), std::string::npos) << prefs;
    const std::string log = ReadFile(state + "/keelstone.log");
    // Searching backwards from position 0 matches only at the very start, so the old lines must
    // come first and the new ones follow.
    EXPECT_EQ(log.rfind("a line from the older game\n", 0), 0u);
    EXPECT_NE(log.find(" started (process "), std::string::npos);
    EXPECT_NE(log.find("Moved " + share + "/prefs.json to " + config + "/prefs.json"), std::string::npos);
    for (const char* moved : {"prefs.json", "keelstone.log"}) EXPECT_FALSE(fs::exists(share + "/" + moved));
    EXPECT_TRUE(fs::exists(share + "/Keelstone.db"));
    EXPECT_TRUE(fs::exists(share + "/StateLoading.json"));
    EXPECT_TRUE(fs::exists(share + "/keelstone.lock"));
    EXPECT_FALSE(fs::exists(home.File("relative")));
}

}  // namespace
