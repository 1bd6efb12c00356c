// The story memory played by the real program from a content database made here by hand: marks
// set and added, situations skipped on a condition, alternatives followed, chance repeated by the
// seed, the ending's words, a kill after a marked node, and a database without the new tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "FixtureDb.h"
#include "GameRun.h"
#include "TestSupport.h"
#include "database/Sqlite.h"

namespace {

namespace fs = std::filesystem;
using e2e::Events;
using nlohmann::json;
using testing_support::FixtureDb;
using Rows = std::vector<std::vector<std::string>>;

// An assets folder with the built pictures and sounds and a content database of the test's own.
struct Assets {
    testing_support::TempDir dir;
    Assets() {
        // Everything but the shipped database is linked. A link under that name would lead the
        // writes of WriteStory into the shipped file instead of a fresh one.
        for (const auto& entry : fs::directory_iterator(KEELSTONE_ASSETS_DIR))
            if (entry.path().filename() != "Keelstone_db_v1.db")
                fs::create_symlink(entry.path(), fs::path(dir.path()) / entry.path().filename());
    }
    std::string Database() const { return dir.File("Keelstone_db_v1.db"); }
};

// Three clusters played in order, two situations each:
//   10 Text  Ann asks for rent; paying sets paid, adds trust, and (the balance now below 80)
//            takes Ann's thanks, which adds trust again and (trust now 5) ends the situation
//            before Ann's "one more thing".
//   40 Text  a coin: heads (chance 50) sets coin.
//   20 Mail  takes one trust away; its alternatives are a condition that does not read and one
//            that does not hold, so the mail ends as written.
//   21 Text  Cleo joins, only while Bob is in a circle of two: it plays.
//   30 News  sets storm.
//   31 Text  only without a storm: skipped.
void WriteStory(const std::string& path, bool memoryTables = true) {
    FixtureDb db(path);
    // The balance starts at 100, which the -30 of t2 brings to 70, below the 80 its alternative
    // asks for. The last column gives the clusters in playing order.
    db.Insert("Profile", {"ID", "Name", "Goal", "InitialBank", "TeamMember", "Cluster"},
              {{1, "Mara", "Keep the flat", "100", "Ann,Bob", "1,2,3"}});
    db.Insert("Cluster", {{1, "10", "40", "False"}, {2, "20", "21", "False"}, {3, "30", "31", "False"}});
    db.Insert("Situation", {{10, "Text", "t1", "False"},
                            {20, "Mail", "m1", "False"},
                            {21, "Text", "c1", "False"},
                            {30, "News", "n1", "False"},
                            {31, "Text", "s1", "False"},
                            {40, "Text", "f1", "False"}});
    // No row here leads to t4 or f2: t2 and f1 both name End as what follows. The two nodes can
    // only be reached through the Branch rows, so seeing them in a transcript proves that an
    // alternative was taken.
    db.Insert("Text", {{1, "t1", "False", "Ann", "Rent is due", "t2,t3", "0", "", "0", "0", ""},
                       {2, "t2", "True", "Ann", "I'll pay", "End", "-30", "Rent", "0", "0", ""},
                       {3, "t3", "True", "Ann", "Not now", "End", "0", "", "0", "0", ""},
                       {4, "t4", "False", "Ann", "Thank you", "t5", "0", "", "0", "0", ""},
                       {9, "t5", "False", "Ann", "One more thing", "End", "0", "", "0", "0", ""},
                       {5, "c1", "False", "Cleo", "Count me in", "End", "0", "", "1", "1", "Cleo joins"},
                       {6, "s1", "False", "Ann", "Dry roads", "End", "0", "", "0", "0", ""},
                       {7, "f1", "False", "Bob", "Heads or tails?", "End", "0", "", "0", "0", ""},
                       {8, "f2", "False", "Bob", "Heads!", "End", "0", "", "0", "0", ""}});
    // Nothing but the two alternatives of m1 leads to m2, so it must never show up in a run.
    db.Insert("Mail", {{"m1", 20, "False", "Boss", "Shift", "Come early", "", "End", "0", "", "0", "0", ""},
                       {"m2", 20, "False", "Boss", "Bonus", "Well done", "", "End", "0", "", "0", "0", ""}});
    db.Insert("News", {{"n1", "Storm", "Roads closed", "storm", "0", "", 0}});
    db.Insert("Team", {{1, "Cleo", 1, "hello"}});
    // The rows above make a complete story on their own. The drops have no IF EXISTS, so they rely
    // on FixtureDb having created all five tables.
    if (!memoryTables) {
        db.Exec(
            "DROP TABLE Memory; DROP TABLE Branch; DROP TABLE SituationCondition; DROP TABLE MemoryHistory; "
            "DROP TABLE Epilogue;");
        return;
    }
    // Trust runs 0 + 2 = 2 at t2, + 3 = 5 at t4 and - 1 = 4 at m1. The mark of s1 would appear
    // only if the skipped situation 31 were played.
    db.Insert("Memory", {{"Text", "t2", 1, "set", "paid", 1},
                         {"Text", "t2", 2, "add", "trust", 2},
                         {"Text", "t4", 1, "add", "trust", 3},
                         {"Mail", "m1", 1, "add", "trust", -1},
                         {"News", "n1", 1, "set", "storm", 1},
                         {"Text", "f2", 1, "set", "coin", 1},
                         {"Text", "s1", 1, "set", "dry", 1}});
    // A node's own marks and money count before its alternatives are tested: t2 needs paid at 1
    // and the balance at 70, both its own doing, and t4 needs the trust of 5 that it has just
    // completed.
    db.Insert("Branch", {{"Text", "t2", 0, 1, "paid == 1 and balance < 80", "t4"},
                         {"Text", "t4", 0, 1, "trust == 5", "End"},
                         {"Mail", "m1", 0, 1, "trust >>= 3", "m2"},
                         {"Mail", "m1", 0, 2, "trust >= 10", "m2"},
                         {"Text", "f1", 0, 1, "chance 50", "f2"}});
    db.Insert("SituationCondition", {{21, "member \"Bob\" and members == 2"}, {31, "storm == 0"}});
    // With trust at 4 and no Zed in the circle the second line holds, while the storm mark of 1
    // rules out the third. A good ending therefore shows exactly the first two lines, and the
    // False row belongs to the bad one.
    db.Insert("Epilogue", {{1, "True", 1, "", "The flat is yours."},
                           {1, "True", 2, "trust >= 4 and not member \"Zed\"", "Ann trusts you."},
                           {1, "True", 3, "storm == 0", "The roads stayed dry."},
                           {1, "False", 1, "", "It fell apart."}});
}

// Builds the arguments of a headless run. The first reply is always taken, so t1 goes to t2 and
// never to t3, and the seed is left as the only thing that differs between runs of one story. An
// empty transcript path leaves the option out.
std::vector<std::string> Play(const Assets& assets, const std::string& data, const std::string& seed,
                              bool resume = false, const std::string& transcript = "") {
    std::vector<std::string> args = {
        "--headless",   "--data-dir", data,         "--assets", assets.dir.path(),
        "--time-scale", "1000",       "--fixed-dt", "0.05",     "--quit-at-end",
        "--autoplay",   "first",      "--seed",     seed,       "--max-seconds",
        "1000000"};
    if (!transcript.empty()) args.insert(args.end(), {"--transcript", transcript});
    if (resume)
        args.push_back("--continue");
    else
        args.insert(args.end(), {"--new-game", "1"});
    return args;
}

// A string is taken as it is, because dump would put quotes around it; other values are dumped, so
// a numeric id 10 compares as "10".
std::vector<std::string> Strings(const std::vector<json>& events, const char* field) {
    std::vector<std::string> out;
    for (const json& e : events)
        out.push_back(e[field].is_string() ? e[field].get<std::string>() : e[field].dump());
    return out;
}

// Reads the marks from the save in the order they were written. Each row holds the value after the
// change, not the amount added, so trust appears as 2, 5 and 4.
Rows MarkRows(const std::string& data) {
    DataBank::Connection db(data + "/Keelstone.db");
    DataBank::Statement st = db.Prepare("SELECT SitID, Name, Value FROM MemoryHistory ORDER BY ID");
    Rows rows;
    while (st.Step()) rows.push_back({st.Text(0), st.Text(1), st.Text(2)});
    return rows;
}

// A file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the last 3000 characters, so that a failure message shows the end of a long error output;
// shorter text comes back whole.
std::string Tail(const std::string& text) { return text.substr(text.size() > 3000 ? text.size() - 3000 : 0); }

TEST(StoryMemory, AHandMadeStoryPlaysWithItsMarksSkipsAlternativesAndEndingWords) {
    Assets assets;
    WriteStory(assets.Database());
    // Seeds with each side of the coin, so both ways of the chance are seen.
    std::map<bool, int> sides;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        // Each seed gets its own data folder, so no save or mark of an earlier seed is carried
        // over.
        testing_support::TempDir data;
        const std::string transcript = data.File("play.jsonl");
        e2e::RunResult run = e2e::Run(Play(assets, data.path(), seed, false, transcript), transcript);
        ASSERT_EQ(run.exitCode, 0) << Tail(run.errors);

        const std::vector<std::string> nodes = Strings(Events(run.transcript, "node"), "id");
        const bool heads = std::find(nodes.begin(), nodes.end(), "f2") != nodes.end();
        ++sides[heads];
        // The coin belongs to situation 40, which plays second in the first cluster, so f2 has to
        // come after f1 and before the mail m1.
        std::vector<std::string> expected = {"t1", "t2", "t4", "f1"};
        if (heads) expected.push_back("f2");
        expected.insert(expected.end(), {"m1", "c1", "n1"});
        EXPECT_EQ(nodes, expected) << "thanks after paying, the mail as written, situation 31 never started";

        // The rows follow playing order, not the order of ids: the coin of situation 40 stands
        // before the trust of situation 20.
        Rows marks = {{"10", "paid", "1"}, {"10", "trust", "2"}, {"10", "trust", "5"}};
        if (heads) marks.push_back({"40", "coin", "1"});
        marks.insert(marks.end(), {{"20", "trust", "4"}, {"30", "storm", "1"}});
        EXPECT_EQ(MarkRows(data.path()), marks);
        std::vector<std::string> memory;
        // The transcript must tell of the same changes as the save, in the same order and with the
        // same running values.
        for (const json& e : Events(run.transcript, "memory"))
            memory.push_back(e["name"].get<std::string>() + "=" + e["value"].dump());
        std::vector<std::string> expectedMemory = {"paid=1", "trust=2", "trust=5"};
        if (heads) expectedMemory.push_back("coin=1");
        expectedMemory.insert(expectedMemory.end(), {"trust=4", "storm=1"});
        EXPECT_EQ(memory, expectedMemory);

        // The way taken carries the node's changes once, and the end of its situation once.
        std::vector<std::string> bank = Strings(Events(run.transcript, "bank"), "summary");
        EXPECT_EQ(std::count(bank.begin(), bank.end(), "Rent"), 1);
        const std::vector<std::string> ended = Strings(Events(run.transcript, "situation_done"), "id");
        // The ids stand in cluster order. Situation 31 is missing because a skipped situation
        // reports its own event instead of this one.
        EXPECT_EQ(ended, (std::vector<std::string>{"10", "40", "20", "21", "30"}));
        const std::vector<json> skipped = Events(run.transcript, "situation_skipped");
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_EQ(skipped[0]["id"], 31);
        EXPECT_EQ(skipped[0]["condition"], "storm == 0");
        EXPECT_EQ(e2e::ReadProgress(data.path(), 1).openSituations, std::vector<std::string>{})
            << "the skipped situation is marked done like a played one";

        // A condition that can't be read doesn't stop the run: it counts as not met, the next
        // alternative is tried, and the text of the condition goes to the error output.
        EXPECT_NE(run.errors.find("trust >>= 3"), std::string::npos) << "the unreadable condition is named";
        const std::vector<json> ending = Events(run.transcript, "ending");
        ASSERT_EQ(ending.size(), 1u);
        EXPECT_EQ(ending[0]["good"], true);
        EXPECT_EQ(ending[0]["epilogue"], json({"The flat is yours.", "Ann trusts you."}));
    }
    // Without both sides among the six seeds, one of the two expected node lists would never have
    // been checked. If a change to the chance makes all six fall alike, other seeds are needed
    // here.
    EXPECT_GT(sides[true], 0);
    EXPECT_GT(sides[false], 0);
}

// Plays the story twice with one seed in separate folders and compares the nodes. The first run's
// save is also changed and continued, to see where the words of the ending come from.
TEST(StoryMemory, TheSameSeedRepeatsTheChanceAndTheEndingKeepsItsWords) {
    Assets assets;
    WriteStory(assets.Database());
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 2; ++i) {
        testing_support::TempDir data;
        const std::string transcript = data.File("play.jsonl");
        e2e::RunResult run = e2e::Run(Play(assets, data.path(), "11", false, transcript), transcript);
        ASSERT_EQ(run.exitCode, 0) << Tail(run.errors);
        runs.push_back(Strings(Events(run.transcript, "node"), "id"));
        // Only the first save is continued; the second run is needed for its nodes alone.
        if (i > 0) continue;
        // A later start of the ended game shows the words chosen at the ending.
        DataBank::Connection(data.path() + "/Keelstone.db")
            .Exec("UPDATE Epilogue SET Text = 'Changed since' WHERE Seq = 1");
        const std::string again = data.File("again.jsonl");
        e2e::RunResult later = e2e::Run(Play(assets, data.path(), "11", true, again), again);
        ASSERT_EQ(later.exitCode, 0) << Tail(later.errors);
        const std::vector<json> ending = Events(later.transcript, "ending");
        ASSERT_FALSE(ending.empty());
        // The first line in the save's table now reads "Changed since", so the old words can only
        // come from what was kept when the game ended.
        EXPECT_EQ(ending.back()["epilogue"], json({"The flat is yours.", "Ann trusts you."}));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

#ifdef KEELSTONE_CRASH_SHIM
// An undisturbed run under the shim counts the calls and gives the expected marks. Then a fresh
// game is killed at one call after another and continued, and its marks must equal the reference:
// a lost mark would leave a row out, and a repeated one would add a row or raise trust too far.
TEST(StoryMemory, AKillAfterAMarkedNodeAndAContinueGiveEachMarkOnce) {
    if (testing_support::kSanitizedBuild) GTEST_SKIP() << "runs in the plain build";
    Assets assets;
    WriteStory(assets.Database());
    testing_support::TempDir reference;
    const std::string count = reference.File("calls");
    ASSERT_EQ(e2e::Run(Play(assets, reference.path(), "1"), "",
                       {{"LD_PRELOAD", KEELSTONE_CRASH_SHIM}, {"KEELSTONE_CRASH_COUNT_FILE", count}})
                  .exitCode,
              0);
    const Rows expected = MarkRows(reference.path());
    ASSERT_FALSE(expected.empty());
    const int calls = std::stoi(ReadAll(count));
    // With at least 11 calls the loop below gets three kill points or more; a very low count would
    // let the test pass with hardly anything tried.
    ASSERT_GT(calls, 10);
    // Every durable call of the first third of the story: the marked text nodes finish there.
    for (int at = 1; at <= calls / 3; ++at) {
        SCOPED_TRACE("killed after call " + std::to_string(at));
        testing_support::TempDir data;
        const int killed =
            e2e::Run(Play(assets, data.path(), "1"), "",
                     {{"LD_PRELOAD", KEELSTONE_CRASH_SHIM}, {"KEELSTONE_CRASH_AT", std::to_string(at)}})
                .exitCode;
        // An exit code of 0 means the story ran to its end without being killed, so there is
        // nothing to continue.
        if (killed == 0) continue;
        // An early kill can come before the save exists. There is nothing to continue then, and
        // the second run starts a new game in the same folder.
        const bool saved = fs::exists(data.path() + "/Keelstone.db");
        e2e::RunResult resumed = e2e::Run(Play(assets, data.path(), "1", saved));
        ASSERT_EQ(resumed.exitCode, 0) << Tail(resumed.errors);
        // The seed is the same as in the reference run, so the coin has to fall the same way after
        // the kill too.
        EXPECT_EQ(MarkRows(data.path()), expected);
    }
}
#endif

TEST(StoryMemory, AContentDatabaseWithoutTheNewTablesPlaysAsOneThatRemembersNothing) {
    Assets assets;
    WriteStory(assets.Database(), false);
    testing_support::TempDir data;
    const std::string transcript = data.File("play.jsonl");
    e2e::RunResult run = e2e::Run(Play(assets, data.path(), "1", false, transcript), transcript);
    ASSERT_EQ(run.exitCode, 0) << Tail(run.errors);
    // Without alternatives t2 and f1 end their situations, so t4 and f2 are not reached whatever
    // the seed. Without conditions situation 31 plays like any other, which brings in s1.
    EXPECT_EQ(Strings(Events(run.transcript, "node"), "id"),
              (std::vector<std::string>{"t1", "t2", "f1", "m1", "c1", "n1", "s1"}));
    EXPECT_TRUE(Events(run.transcript, "memory").empty());
    EXPECT_TRUE(Events(run.transcript, "situation_skipped").empty());
    const std::vector<json> ending = Events(run.transcript, "ending");
    ASSERT_EQ(ending.size(), 1u);
    // The key is left out altogether, not written as an empty list.
    EXPECT_FALSE(ending[0].contains("epilogue"));
}

}  // namespace
