/*
 * Runs the content tool as a separate process to pack or check a small story folder, then examines
 * the result through the database library or in the tool's output. The Pack fixture gives each
 * test its own temporary folder; Write fills it and Build also packs it, so a test that opens the
 * pack must call Build first. The damaged-pack cases alter a finished pack with SQL and expect
 * OpenStoryPack to refuse it for a stated reason. The story rules installed in SetUp are not tied
 * to the fixture object, so each Pack test sets them anew.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "StorySources.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "database/StoryPack.h"
#include "story/PackRules.h"

namespace {

using namespace content_test;
namespace fs = std::filesystem;

struct ToolRun {
    // Becomes -1 when the pipe cannot be opened or the command does not end by a normal exit, so
    // comparing with 0 or 1 also catches those cases.
    int exitCode = 0;
    std::string out, all;  // standard output; standard output and error together
};

// Runs the tool through the shell, which splits `arguments` into words, so one string can carry a
// command, its options and its paths. Standard output comes through the pipe and standard error
// through a temporary file, because popen reads only one stream. In `all` the errors therefore
// follow the whole output instead of being mixed in as they were printed. The process id in the
// file name keeps test processes running side by side from sharing it.
ToolRun Tool(const std::string& arguments) {
    ToolRun run;
    const std::string errors = fs::temp_directory_path() / ("pack-test-" + std::to_string(getpid()) + ".err");
    std::string command = std::string(KEELSTONE_CONTENT_TOOL) + " " + arguments + " 2>" + errors;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "", "cannot start " + command};
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    // pclose waits for the command and returns a wait status, not an exit code; WEXITSTATUS is
    // meaningful only when WIFEXITED holds. The pipe has been read to its end before this, so the
    // tool cannot block on a full pipe, and the error file is read only after it, when the tool
    // has finished writing.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errors);
    run.all = run.out + std::string(std::istreambuf_iterator<char>(err), {});
    fs::remove(errors);
    return run;
}

// The version is expected back as the text "1.0", so it must not pass through a number on its way
// into the manifest.
const char* kPackYaml = "title: Small Hours\nauthor: A. Writer\nversion: 1.0\nlanguage: en-GB\n";

// A one-life story folder of its own, pictures inside it, and the pack made from it.
class Pack : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers of `story` and `pack` call it, and members are
    // initialised in the order of their declaration.
    testing_support::TempDir root;
    std::string story = root.File("story");
    std::string pack = root.File("small.keelstone");

    // Needed before each test because OpenStoryPack refuses every pack while no rules are set, and
    // one test below takes them away.
    void SetUp() override { database::SetPackStoryRules(StoryPackProblem); }

    // Can be called again in the same test, since existing folders are accepted and each stream
    // truncates its file.
    void Write(const std::string& profile, const std::string& packYaml = kPackYaml) {
        fs::create_directories(story + "/profiles");
        fs::create_directories(story + "/pictures");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before the tool is started.
        std::ofstream(story + "/members.yaml") << kMembers;
        std::ofstream(story + "/profiles/p.yaml") << profile;
        std::ofstream(story + "/pack.yaml") << packYaml;
        std::ofstream(story + "/pictures/pic.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    }
    // A failed ASSERT here returns from Build only; the failure is recorded, but the calling test
    // goes on to its next line.
    void Build() {
        Write(kProfile);
        ToolRun run = Tool("pack " + story + " -o " + pack);
        ASSERT_EQ(run.exitCode, 0) << run.all;
    }
};

TEST_F(Pack, APackedLifeOpensWithItsManifestAndPictures) {
    Build();
    database::PackOpening opened = database::OpenStoryPack(pack);
    ASSERT_TRUE(opened.ok) << opened.reason;
    EXPECT_EQ(opened.lives, 1);
    EXPECT_EQ(opened.manifest.title, "Small Hours");
    EXPECT_EQ(opened.manifest.author, "A. Writer");
    EXPECT_EQ(opened.manifest.version, "1.0");
    EXPECT_EQ(opened.manifest.language, "en-GB");
    EXPECT_EQ(opened.manifest.contentHash.size(), 64u);
    EXPECT_FALSE(opened.manifest.toolVersion.empty());
    // The finished pack must not leave a partial file next to it.
    EXPECT_FALSE(fs::exists(pack + ".part"));

    auto svg = database::PackPictureBytes(pack, "pic.svg");
    ASSERT_TRUE(svg);
    EXPECT_EQ(std::string(svg->begin(), svg->end()), "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // A picture is found by its exact name: another extension gives nothing, and neither does a
    // path that ends in the right name.
    EXPECT_FALSE(database::PackPictureBytes(pack, "pic.png"));
    EXPECT_FALSE(database::PackPictureBytes(pack, "../pic.svg"));

    // The same sources give the same content hash; another word gives another.
    const std::string again = root.File("again.keelstone");
    // Packing to a second path shows that the hash depends on neither the output's name nor the
    // moment of packing.
    ASSERT_EQ(Tool("pack " + story + " -o " + again).exitCode, 0);
    EXPECT_EQ(database::OpenStoryPack(again).manifest.contentHash, opened.manifest.contentHash);
    std::ofstream(story + "/profiles/p.yaml") << Edit(kProfile, "say: Hi", "say: Hello");
    // `again` already exists here, so this also requires the tool to replace an earlier pack.
    ASSERT_EQ(Tool("pack " + story + " -o " + again).exitCode, 0);
    EXPECT_NE(database::OpenStoryPack(again).manifest.contentHash, opened.manifest.contentHash);
}

TEST_F(Pack, OpeningWithoutTheStoryRulesRefusesEveryPack) {
    Build();
    // The same kind of pack opens in the test above, so only the missing rules can explain the
    // refusal. Nothing is put back here, because the next test's SetUp does that.
    database::SetPackStoryRules(nullptr);
    EXPECT_FALSE(database::OpenStoryPack(pack).ok);
}

// A pack changed after it was made. `rehash` makes the content hash match again, as a hostile
// author would, so the check behind the hash is what refuses it.
struct Damage {
    // Used as the suffix of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest allows there.
    const char* name;
    const char* sql;
    bool rehash;
    // Only a part of the expected reason; the test searches for it inside the full text.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedPack : public Pack, public ::testing::WithParamInterface<Damage> {};

// Builds a sound pack first, so that the one SQL statement is the only difference between it and a
// pack that opens. The reason must also fit on one line, even when it quotes text taken from the
// pack.
TEST_P(DamagedPack, IsRefusedWithItsReason) {
    Build();
    const Damage& damage = GetParam();
    {
        // The inner block ends the connection's life before OpenStoryPack reads the file.
        DataBank::Connection db(pack);
        db.Exec(damage.sql);
        // The hash is computed after the damage and over the same connection, so it covers the
        // changed rows. Computing it earlier would leave a mismatch and hide the check that the
        // case is meant to reach.
        if (damage.rehash)
            db.Prepare("UPDATE PackManifest SET Value = ? WHERE Key = 'content_hash'")
                .BindAll(database::PackContentHash(db))
                .Run();
    }
    database::PackOpening opened = database::OpenStoryPack(pack);
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.reason.find(damage.reason), std::string::npos) << opened.reason;
    EXPECT_EQ(opened.reason.find('\n'), std::string::npos);
}

// The string cases pass one limit at a time: 70000 letters exceed 64 KB (65536) but not 64 MB,
// while 100000000 exceed both. TooManyRows starts at 1 and adds a row while i <= 100000, which
// inserts 100001 rows, one over the limit. BytesForWords stores a blob; NotUtf8 casts to text and
// contains the byte ff, which UTF-8 never uses. MissingTable and VirtualTable leave the old hash
// in place and still expect their own reason, not the one about the hash.
INSTANTIATE_TEST_SUITE_P(
    Packs, DamagedPack,
    ::testing::Values(
        Damage{"ChangedContent", "UPDATE Text SET Content = 'changed' WHERE rowid = 1", false,
               "content hash"},
        Damage{"PictureOutsideThePack", "UPDATE PackPicture SET Name = '../../evil.png'", true,
               "“../../evil.png”, not a plain name"},
        Damage{"NewsPictureWithAPath", "UPDATE News SET Icon = '/etc/passwd'", true, "not a plain name"},
        Damage{"HugeString", "UPDATE Text SET Content = printf('%.*c', 100000000, 'x') WHERE rowid = 1", true,
               "larger than 64 MB"},
        Damage{"LongString", "UPDATE Text SET Content = printf('%.*c', 70000, 'x') WHERE rowid = 1", true,
               "longer than 64 KB"},
        Damage{"BytesForWords", "UPDATE Text SET Content = x'00ff' WHERE rowid = 1", true, "raw bytes"},
        Damage{"NotUtf8", "UPDATE Text SET Content = CAST(x'4869ff' AS TEXT) WHERE rowid = 1", true,
               "not UTF-8"},
        Damage{"ConditionThatDoesNotParse", "INSERT INTO SituationCondition VALUES (1001, 'balance >> 3')",
               true, "situation 1001 has a condition that does not parse"},
        Damage{"ConditionTooDeep",
               "INSERT INTO SituationCondition VALUES (1001, printf('%.*c', 100, '(') || 'x == 1')", true,
               "does not parse"},
        Damage{"NodeToItself", "UPDATE Text SET Next = ID WHERE rowid = 1", true, "leads back to itself"},
        Damage{"LoopRoundTwoNodes",
               "UPDATE Text SET Next = (SELECT ID FROM Text WHERE rowid = 1) WHERE rowid = 2", true,
               "comes back round"},
        Damage{"NodeToNowhere", "UPDATE Text SET Next = 'p.s1.zz' WHERE rowid = 1", true, "not in the pack"},
        Damage{"HostileAmount", "UPDATE Text SET BankImpact = '1e15' WHERE rowid = 1", true, "bank amount"},
        Damage{"SeventhLife", "UPDATE Profile SET ID = 7", true, "not 1 to 6"},
        Damage{"MissingColumn", "ALTER TABLE Epilogue DROP COLUMN Text", true,
               "“Epilogue” does not have the columns"},
        Damage{"MissingTable", "DROP TABLE TypingSpeed", false, "no table “TypingSpeed”"},
        Damage{"ExtraTable", "CREATE TABLE Extra (x)", true, "“Extra”"},
        Damage{"Trigger", "CREATE TRIGGER t AFTER INSERT ON Text BEGIN DELETE FROM Text; END", true,
               "trigger"},
        Damage{"View", "CREATE VIEW v AS SELECT 1", true, "view"},
        Damage{"VirtualTable", "CREATE VIRTUAL TABLE v USING fts5(x)", false, "virtual table"},
        Damage{"TooManyRows",
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i <= 100000) "
               "INSERT INTO TypingSpeed SELECT 1, 'Bo', 120 FROM n",
               true, "more than 100000 rows"},
        Damage{"NoManifest", "DELETE FROM PackManifest", true, "no manifest"},
        Damage{"OtherFormat", "UPDATE PackManifest SET Value = '2' WHERE Key = 'format'", true,
               "another version"},
        Damage{"LanguageNotATag", "UPDATE PackManifest SET Value = 'english!' WHERE Key = 'language'", true,
               "not a language tag"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Pack, FilesThatAreNoPackAreRefused) {
    Build();
    const std::string bytes = [&] {
        std::ifstream in(pack, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string truncated = root.File("truncated.keelstone"), garbage = root.File("garbage.keelstone");
    // The first half still begins like the real pack, so it is expected to be called damaged; the
    // garbage file has no such beginning and is not recognised as a pack at all.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(garbage, std::ios::binary) << std::string(5000, '\x5a');
    for (const auto& [file, reason] :
         std::vector<std::pair<std::string, std::string>>{{truncated, "damaged"},
                                                          {garbage, "not a story pack"},
                                                          {root.File("none.keelstone"), "no such file"}}) {
        database::PackOpening opened = database::OpenStoryPack(file);
        EXPECT_FALSE(opened.ok) << file;
        EXPECT_NE(opened.reason.find(reason), std::string::npos) << opened.reason;
    }
    // Opening a pack writes nothing beside it.
    size_t files = 0;
    // The iterator does not descend into folders, so the story folder counts as one entry. A
    // journal left by SQLite, or a none.keelstone created by trying to open it, would raise the
    // count above four.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root.path())) ++files;
    EXPECT_EQ(files, 4u);  // the story folder, the pack and the two broken copies
}

TEST_F(Pack, PackYamlProblemsAreToldAtTheirPlace) {
    Write(kProfile, "title: Small Hours\nauthr: A. Writer\nversion: 1\nlanguage: en\n");
    ToolRun run = Tool("pack " + story + " -o " + pack);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.all.find("pack.yaml:2:1: error: unknown field 'authr'"), std::string::npos) << run.all;
    EXPECT_NE(run.all.find("pack.yaml has no 'author'"), std::string::npos) << run.all;
    EXPECT_FALSE(fs::exists(pack));
    // check looks at pack.yaml too, once a folder has one.
    EXPECT_EQ(Tool("check " + story).exitCode, 1);
}

TEST_F(Pack, CheckTellsProblemsAsJsonAndWerrorFailsOnWarnings) {
    Write(Edit(kProfile, "next: [b, c]", "next: [b]"));  // node c is never reached: a warning
    ToolRun plain = Tool("check " + story);
    EXPECT_EQ(plain.exitCode, 0) << plain.all;
    EXPECT_NE(plain.all.find("p.yaml:22:13: warning: node 'c' is never reached"), std::string::npos)
        << plain.all;
    // The folder is the same as in the plain run, so the option alone turns exit code 0 into 1.
    EXPECT_EQ(Tool("check --werror " + story).exitCode, 1);

    // One object per line, in the order of their places; the advice at a message's end is its hint.
    std::ofstream(story + "/profiles/p.yaml")
        << Edit(Edit(kProfile, "next: [b, c]", "next: [b]"), "color: Red", "color: Rad");
    ToolRun json = Tool("check --json " + story);
    EXPECT_EQ(json.exitCode, 1);
    std::vector<nlohmann::json> lines;
    std::istringstream out(json.out);
    // parse throws on a line that is not complete JSON, which fails the test, so an object spread
    // over several lines would be noticed.
    for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u) << json.out;
    EXPECT_EQ(lines[0]["file"], story + "/profiles/p.yaml");
    EXPECT_EQ(lines[0]["line"], 3);
    // The place is that of the value, not the key: "color: " takes seven columns, so Rad starts at
    // column 8.
    EXPECT_EQ(lines[0]["column"], 8);
    EXPECT_EQ(lines[0]["severity"], "error");
    EXPECT_EQ(lines[0]["hint"], "use Red, Purple, Green, Blue, Yellow or Orange");
    EXPECT_EQ(lines[1]["line"], 22);
    EXPECT_EQ(lines[1]["severity"], "warning");
    EXPECT_NE(lines[1]["message"].get<std::string>().find("never reached"), std::string::npos);
    // A message without advice still has the key, with null as its value.
    EXPECT_TRUE(lines[1]["hint"].is_null());
}

TEST(ContentTool, PrintsTheGamesVersion) {
    ToolRun tool = Tool("--version");
    FILE* pipe = popen(KEELSTONE_BINARY " --version", "r");
    ASSERT_TRUE(pipe);
    std::array<char, 256> buffer{};
    // fread fills the buffer while the constructor's arguments are evaluated, and the string
    // copies from it afterwards, taking just the bytes that were read.
    std::string game(buffer.data(), fread(buffer.data(), 1, buffer.size(), pipe));
    pclose(pipe);
    EXPECT_EQ(tool.exitCode, 0);
    // rfind with position 0 tests for a prefix. It is an ASSERT because the substr below relies on
    // the prefix being there and throws on a shorter string.
    ASSERT_EQ(game.rfind("keelstone ", 0), 0u) << game;
    // The rest is compared to the last character, line end included: "keelstone 1.2\n" from the
    // game requires "keelstone-content 1.2\n" from the tool.
    EXPECT_EQ(tool.out, "keelstone-content " + game.substr(std::string("keelstone ").size()));
}

}  // namespace
