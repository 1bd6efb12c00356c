/*
 * Checks where the program keeps its files and how it guards and limits them. The first tests work
 * out the data, config and state folders from the environment and move files of the older layout
 * into them. The next lets lock objects compete for one folder. The last writes through the shared
 * log until its file is turned over, then reads the files back, so logging to the file has to be
 * ended before each read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TestSupport.h"
#include "host/DataLock.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace fs = std::filesystem;
using host::StorageLayout;

namespace {

// A file that is not there reads as an empty string, just like an empty one, so where the
// difference matters the tests ask fs::exists as well.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text is written out
    // before the next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(StorageLayout, FollowsTheXdgBaseDirectories) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string accountHome;
        StorageLayout want;
    } cases[] = {
        {"nothing set but HOME",
         {{"HOME", "/home/ana"}},
         "/home/other",
         {"/home/ana/.local/share/keelstone", "/home/ana/.config/keelstone",
          "/home/ana/.local/state/keelstone"}},
        {"each variable its own folder",
         {{"HOME", "/home/ana"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"}},
         "",
         {"/d/keelstone", "/c/keelstone", "/s/keelstone"}},
        {"relative and empty variables are ignored",
         {{"HOME", "/home/ana"},
          {"XDG_DATA_HOME", "data"},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_STATE_HOME", "./s"}},
         "",
         {"/home/ana/.local/share/keelstone", "/home/ana/.config/keelstone",
          "/home/ana/.local/state/keelstone"}},
        {"HOME unset: the account's home",
         {{"XDG_CONFIG_HOME", "/c"}},
         "/var/lib/ana",
         {"/var/lib/ana/.local/share/keelstone", "/c/keelstone", "/var/lib/ana/.local/state/keelstone"}},
        {"a relative HOME counts as unset",
         {{"HOME", "ana"}},
         "/srv/ana",
         {"/srv/ana/.local/share/keelstone", "/srv/ana/.config/keelstone",
          "/srv/ana/.local/state/keelstone"}},
        {"no home at all", {{"XDG_DATA_HOME", "/d"}}, "", {}},
    };
    // The first case gives an account home too, and HOME wins over it. In the last, XDG_DATA_HOME
    // is set but no home is known: the whole layout comes back empty, not just the two folders
    // that would need a home.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StorageLayout got = StorageLayout::FromEnvironment(
            [&](const char* name) {
                auto it = c.env.find(name);
                // An unset variable is passed on as an empty string, so the two cannot be told
                // apart and must be treated alike.
                return it == c.env.end() ? std::string() : it->second;
            },
            c.accountHome);
        EXPECT_EQ(got.data, c.want.data);
        EXPECT_EQ(got.config, c.want.config);
        EXPECT_EQ(got.state, c.want.state);
    }
}

// A game that kept everything beside its saves: on the first start of this one, the preferences
// and the log move to their own folders with their contents, the saves stay, and nothing moves
// twice or over a file already in place.
TEST(StorageLayout, FilesOfTheOldLayoutMoveOnceToTheirNewFolders) {
    testing_support::TempDir home;
    const StorageLayout layout{home.File("share"), home.File("config"), home.File("state")};
    // Only the data folder is made here; the move has to create the config and state folders for
    // itself.
    fs::create_directories(layout.data);
    WriteFile(layout.data + "/prefs.json", "{\"Profile\": 3, \"TextSize\": 2}\n");
    WriteFile(layout.data + "/keelstone.log", "old lines\n");
    WriteFile(layout.data + "/Keelstone.db", "saved game");
    WriteFile(layout.data + "/StateLoading.json", "{}");

    const std::vector<std::string> moved = host::Storage::MoveOldLayout(layout);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(ReadFile(layout.config + "/prefs.json"), "{\"Profile\": 3, \"TextSize\": 2}\n");
    EXPECT_EQ(ReadFile(layout.state + "/keelstone.log"), "old lines\n");
    EXPECT_FALSE(fs::exists(layout.data + "/prefs.json"));
    EXPECT_FALSE(fs::exists(layout.data + "/keelstone.log"));
    EXPECT_EQ(ReadFile(layout.data + "/Keelstone.db"), "saved game");
    EXPECT_EQ(ReadFile(layout.data + "/StateLoading.json"), "{}");
    EXPECT_FALSE(fs::exists(layout.config + "/prefs.json.tmp"));

    // An old file that turns up again never replaces the one in place.
    WriteFile(layout.data + "/prefs.json", "{}");
    EXPECT_TRUE(host::Storage::MoveOldLayout(layout).empty());
    EXPECT_EQ(ReadFile(layout.config + "/prefs.json"), "{\"Profile\": 3, \"TextSize\": 2}\n");
    EXPECT_EQ(ReadFile(layout.data + "/prefs.json"), "{}");

    // One folder for everything (--data-dir) has nothing to move.
    EXPECT_TRUE(host::Storage::MoveOldLayout(StorageLayout::OneFolder(layout.data)).empty());
    // With one folder, source and target are the same path, so the file has to be still there
    // afterwards.
    EXPECT_TRUE(fs::exists(layout.data + "/prefs.json"));
}

TEST(DataLock, OneHolderPerFolderUntilItLetsGo) {
    testing_support::TempDir a, b;
    {
        host::DataLock first(a.path());
        EXPECT_EQ(first.state(), host::DataLock::State::Held);
        // This second lock is taken by the same process and still finds the folder busy, so the
        // lock has to belong to its object. A classic POSIX fcntl lock belongs to the process and
        // would be granted here. The temporary is gone at the end of the statement; "first" holds
        // on until the block closes.
        EXPECT_EQ(host::DataLock(a.path()).state(), host::DataLock::State::Busy);
        EXPECT_EQ(host::DataLock(b.path()).state(), host::DataLock::State::Held);
        EXPECT_EQ(ReadFile(a.File("keelstone.lock")), "");
    }
    EXPECT_EQ(host::DataLock(a.path()).state(), host::DataLock::State::Held);
    // The folder is not created for the lock. The result is Failed and not Busy, so a caller can
    // tell a wrong path from a second running copy.
    const host::DataLock missing(a.File("no/such/folder"));
    EXPECT_EQ(missing.state(), host::DataLock::State::Failed);
    EXPECT_NE(missing.error().find("no/such/folder/keelstone.lock"), std::string::npos) << missing.error();
}

// Each line of the file carries its time; a full file becomes the previous one and a new one
// starts, so the log never holds more than two files' worth.
TEST(LogFile, LinesCarryTheirTimeAndAFullFileIsRotated) {
    testing_support::TempDir dir;
    const std::string path = dir.File("keelstone.log");
    WriteFile(path + ".1", "oldest\n");
    host::Log::SetEchoToStderr(false);
    host::Log::SetFile(path);
    host::Log::Info("first line");
    // An empty path ends logging to the file, so what was written can be read back in full.
    host::Log::SetFile("");
    const std::string first = ReadFile(path);
    // The time takes 24 characters: ten for the date, a space, eight for the time of day, a dot,
    // three digits and a space. That puts '-' at 4, ':' at 13 and '.' at 19.
    ASSERT_EQ(first.size(), 24u + std::string("first line\n").size()) << first;
    EXPECT_EQ(first.substr(24), "first line\n");
    EXPECT_EQ(first[4], '-');
    EXPECT_EQ(first[13], ':');
    EXPECT_EQ(first[19], '.');

    host::Log::SetFile(path);
    const std::string filler(1000, 'x');
    // A line is 24 + 1000 + 1 bytes, so these come to 1,127,500. That has to pass kMaxFileBytes
    // once and leave under 100,000 bytes in the new file; if the limit changes, this count must
    // change with it.
    for (int i = 0; i < 1100; ++i) host::Log::Info(filler);
    host::Log::Info("after the turn");
    host::Log::SetFile("");
    host::Log::SetEchoToStderr(true);
    const std::string previous = ReadFile(path + ".1"), current = ReadFile(path);
    // The text is found at 24, right behind the time of the first line. So setting the same path
    // again added to the file, and the old ".1" with "oldest" was replaced.
    EXPECT_EQ(previous.rfind("first line\n", 40), 24u) << "the previous file is the one that filled up";
    // A file may pass the limit by the line that fills it, here 1025 bytes, which the 2000 allow
    // for.
    EXPECT_LE(previous.size(), size_t(host::Log::kMaxFileBytes) + 2000);
    EXPECT_GE(previous.size(), size_t(host::Log::kMaxFileBytes));
    EXPECT_NE(current.find("after the turn\n"), std::string::npos);
    EXPECT_LT(current.size(), 100'000u);

    // A start with a full file turns it over before writing.
    WriteFile(path, std::string(size_t(host::Log::kMaxFileBytes), 'y'));
    // A file of exactly kMaxFileBytes already counts as full. It becomes ".1" unchanged, in place
    // of the one before it.
    host::Log::SetFile(path);
    host::Log::Info("fresh");
    host::Log::SetFile("");
    EXPECT_EQ(ReadFile(path).substr(24), "fresh\n");
    EXPECT_EQ(ReadFile(path + ".1").size(), size_t(host::Log::kMaxFileBytes));
}

}  // namespace
