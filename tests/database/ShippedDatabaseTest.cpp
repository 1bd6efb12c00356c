#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "TestSupport.h"
#include "database/Sqlite.h"
#include "database/TypingSpeeds.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

struct timespec Changed(const std::string& dir) {
    struct stat st {};
    stat(dir.c_str(), &st);
    return st.st_mtim;
}

}  // namespace

// An installed game's assets are read-only: the shipped database is read where it lies, in
// whatever journal mode it was built, and nothing is ever created beside it (the folder's own
// change time shows a file made and removed again, even where root may write anyway).
TEST(ShippedDatabaseTest, AWriteAheadLogDatabaseInAReadOnlyFolderIsReadWithoutAFileBesideIt) {
    testing_support::TempDir root;
    testing_support::LogCapture log;
    const std::string assets = root.File("as?sets #1 %20");  // characters an address would read
    fs::create_directories(assets);
    const std::string path = assets + "/Keelstone_db_v1.db";
    {
        DataBank::Connection db(path);
        db.Exec("PRAGMA journal_mode = WAL");
        db.Exec(
            "CREATE TABLE TypingSpeed (ProfileID INTEGER, Speaker TEXT, WordsPerMinute INTEGER);"
            "INSERT INTO TypingSpeed VALUES (2, 'Ada', 60), (1, 'Bo', 90), (2, 'Cy', 30);");
    }
    ASSERT_EQ(Listing(assets), std::set<std::string>{"Keelstone_db_v1.db"});
    fs::permissions(assets, fs::perms::owner_read | fs::perms::owner_exec);
    const struct timespec before = Changed(assets);

    const std::vector<DataBank::TypingSpeedRow> rows = DataBank::ReadTypingSpeeds(path, 2);

    const struct timespec after = Changed(assets);
    fs::permissions(assets, fs::perms::owner_all);
    ASSERT_EQ(rows.size(), 2u) << (log.Texts().empty() ? "" : log.Texts().back());
    EXPECT_EQ(rows[0].speaker, "Ada");
    EXPECT_EQ(rows[1].wordsPerMinute, 30);
    EXPECT_EQ(Listing(assets), std::set<std::string>{"Keelstone_db_v1.db"});
    EXPECT_TRUE(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec)
        << "a file was created and removed beside the shipped database";
}
