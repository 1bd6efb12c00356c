#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "DatabaseBuilder.h"
#include "StoryAnalyzer.h"
#include "StorySources.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "host/Storage.h"

namespace {

using namespace content_test;
using Lines = std::vector<std::string>;
using Table = std::vector<std::vector<std::string>>;

const char* kTwoMembers =
    "members:\n"
    "  - id: amy\n"
    "    name: Amy\n"
    "  - id: bob\n"
    "    name: Bob\n";

// Worked by hand. Start $10 with Amy.
//   c1: s1 opens. "Lend it" -$20 and favours 1, or "No" (each 1/2).
//       Then s2 and s3 in either order; neither reads what the other does, so the order is moot.
//       s2 plays only when favours >= 1 (+$30): skipped exactly when the player said No, 1/2.
//       s3: "Toss" is a coin, chance 50, +$5 or -$5; "Pass" costs $6.
//   c2: s4 opens. "Ask Bob" brings Bob in; "Alone" does not (each 1/2).
//       s5 (-$20) plays only while Bob is not in the circle: skipped exactly after Ask Bob, 1/2.
// Balances before the ending (cents): Lend 1000 + 3000 → 2000; No → 1000. Toss ±500, Pass -600.
//   Ask Bob: two members, +110, every end is good; lowest 400 + 110 = 510, highest 2500 + 110 = 2610.
//   Alone: -2000 + 55: Lend: 555, -445, -545; No: -445, -1445, -1545.
// Good ending: 1/2 (Ask Bob) + 1/2 × P(Lend and Toss wins) = 1/2 + 1/2 × 1/4 = 9/16.
// Pass (-$6 for sure) is never better than Toss (-$5 or +$5), reads nothing, moves nobody.
// Lend and Ask Bob are better in truth, but what they change is read later: not claimed.
const char* kMemoryProfile = R"(number: 1
name: Ann
color: Red
bank: 10
circle: [amy]
clusters:
  - {id: c1, opening: s1, situations: [s2, s3]}
  - {id: c2, opening: s4, situations: [s5]}
situations:
  - id: s1
    app: text
    contact: Bo
    nodes:
      - {id: a, say: Lend me 20 dollars, next: [yes, no]}
      - {id: yes, from: player, say: Lend it, next: end, bank: {change: -20, summary: Loan}, remember: add favours 1}
      - {id: no, from: player, say: No, next: end}
  - id: s2
    app: text
    contact: Bo
    when: favours >= 1
    nodes:
      - {id: x, say: Thanks again, next: end, bank: {change: 30, summary: Paid back with thanks}}
  - id: s3
    app: text
    contact: Cy
    nodes:
      - {id: p, say: A coin toss, next: [toss, pass]}
      - id: toss
        from: player
        say: Toss
        next: lost
        branch:
          - {if: chance 50, go: won}
      - {id: lost, say: Lost, next: end, bank: {change: -5, summary: Lost the toss}}
      - {id: won, say: Won, next: end, bank: {change: 5, summary: Won the toss}}
      - {id: pass, from: player, say: Pass, next: end, bank: {change: -6, summary: Bought a round}}
  - id: s4
    app: mail
    contact: Shop
    subject: Help
    nodes:
      - {id: m1, body: Who helps, options: [Ask Bob, Alone], next: [m2, m3]}
      - id: m2
        from: player
        body: Bob, please.
        next: end
        circle: {member: bob, action: join, message: Bob is in}
      - {id: m3, from: player, body: I'll manage., next: end}
  - id: s5
    app: news
    when: not member "Bob"
    title: Storm
    text: A storm hits the town.
    picture: pic
    bank: {change: -20, summary: Repairs}
epilogue:
  good:
    - Ann made it.
    - {if: favours > 0, say: Bo remembers the loan.}
  bad:
    - Ann is broke.
typing: {Bo: 120, Cy: 120}
)";

content::CompiledStory Compiled(const std::string& profile, const char* members = kTwoMembers) {
    return content::Compile(Sources({{"p", profile}}, members));
}

TEST(StoryMemory, TheAnalysisWeighsEveryReplyOrderAndChance) {
    static content::CompiledStory compiled;  // the figures point into the story
    compiled = Compiled(kMemoryProfile);
    ASSERT_EQ(Messages(compiled.diagnostics), Lines{});
    content::ProfileAnalysis a = content::AnalyzeProfile(compiled.story, compiled.story.profiles[0]);
    const content::PlaythroughFigures& m = a.memory;
    EXPECT_TRUE(m.exact);
    EXPECT_DOUBLE_EQ(m.goodProbability, 9.0 / 16.0);
    EXPECT_EQ(a.lowest.cents, -1545);
    EXPECT_EQ(a.highest.cents, 2610);
    EXPECT_TRUE(a.goodEnding);
    EXPECT_TRUE(a.badEnding);
    ASSERT_EQ(m.skips.size(), 2u);
    EXPECT_EQ(m.skips[0].id, "s2");
    EXPECT_DOUBLE_EQ(m.skips[0].probability, 0.5);
    EXPECT_TRUE(m.skips[0].canSkip && m.skips[0].canPlay);
    EXPECT_EQ(m.skips[1].id, "s5");
    EXPECT_DOUBLE_EQ(m.skips[1].probability, 0.5);
    ASSERT_EQ(m.marks.size(), 1u);
    EXPECT_EQ(m.marks[0].name, "favours");
    EXPECT_EQ(m.marks[0].values, (std::vector<int64_t>{0, 1}));
    ASSERT_EQ(m.dominated.size(), 1u);
    EXPECT_EQ(m.dominated[0].situation, "s3");
    EXPECT_EQ(m.dominated[0].label, "Pass");
    EXPECT_EQ(m.dominated[0].other, "Toss");
    EXPECT_FALSE(m.dominated[0].same);

    std::string text = content::FormatAnalysis(a);
    EXPECT_NE(text.find("good ending 56.2% for a player who picks replies at random (exact"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("skipped     s2: in 50.0% of playthroughs (when favours >= 1)"), std::string::npos);
    EXPECT_NE(text.find("dominated   s3/p: \"Pass\" is never better than \"Toss\""), std::string::npos);
    auto json = nlohmann::json::parse(content::AnalysisJson({a}));
    const auto& memory = json["profiles"][0]["memory"];
    EXPECT_DOUBLE_EQ(memory["goodEndingProbability"].get<double>(), 0.5625);
    EXPECT_EQ(memory["skipped"][1]["condition"], "not member \"Bob\"");
    EXPECT_EQ(memory["dominated"][0]["reply"], "Pass");
}

// Worked by hand, every comparison on its edge. Start $10 with Amy (+$0.55 at the end).
//   c1: s1 opens: "Spend" -$5 or "Keep" (each 1/2). s2 and s3 then come in either order:
//       s3 finds a cent; s2 (+$1) plays only when balance > 5. After Spend it plays only if s3
//       came first (5.01 > 5, not 5.00): skipped in 1/2 × 1/2 = 1/4.
//       Before c2: Keep 11.01; Spend 6.01 (s3 first) or 5.01 (s2 first).
//   c2: s4 (when balance == 11.01, so after Keep only: skipped 1/2) "Pay" -$11.57 ends at
//       -$0.56 + 0.55 = -$0.01, bad; "Haggle" -$11.56 ends at exactly $0.00, good. s5 says bye.
// Good ending: 1/2 + 1/2 × 1/2 = 3/4. Lowest -$0.01, highest 6.01 + 0.55 = $6.56.
// How Ann's stories end.
const char* kAnnEnding = R"(epilogue:
  good:
    - Ann made it.
  bad:
    - Ann is broke.
typing: {Bo: 120, Cy: 120}
)";

const std::string kEdgeProfile = std::string(R"(number: 1
name: Ann
color: Red
bank: 10
circle: [amy]
clusters:
  - {id: c1, opening: s1, situations: [s2, s3]}
  - {id: c2, opening: s4, situations: [s5]}
situations:
  - id: s1
    app: text
    contact: Bo
    nodes:
      - {id: a, say: Lunch out, next: [spend, keep]}
      - {id: spend, from: player, say: Spend, next: end, bank: {change: -5, summary: Lunch}}
      - {id: keep, from: player, say: Keep, next: end}
  - id: s2
    app: text
    contact: Bo
    when: balance > 5
    nodes:
      - {id: x, say: Here is a dollar, next: end, bank: {change: 1, summary: A dollar}}
  - id: s3
    app: text
    contact: Cy
    nodes:
      - {id: y, say: Found a cent, next: end, bank: {change: 0.01, summary: A cent}}
  - id: s4
    app: text
    contact: Cy
    when: balance == 11.01
    nodes:
      - {id: b, say: The bill, next: [pay, haggle]}
      - {id: pay, from: player, say: Pay, next: end, bank: {change: -11.57, summary: Bill}}
      - {id: haggle, from: player, say: Haggle, next: end, bank: {change: -11.56, summary: Bill}}
  - id: s5
    app: text
    contact: Bo
    nodes:
      - {id: z, say: See you, next: end}
)") + kAnnEnding;

// The figures of a story that compiles cleanly, weighed exactly.
content::PlaythroughFigures WeighedExactly(const std::string& profile) {
    auto compiled = Compiled(profile);
    EXPECT_EQ(Messages(compiled.diagnostics), Lines{});
    content::PlaythroughFigures m = content::SearchPlaythroughs(compiled.story, compiled.story.profiles[0]);
    EXPECT_TRUE(m.exact);
    EXPECT_TRUE(m.weighed);
    return m;
}

TEST(StoryMemory, BalancesOnTheEdgeOfAComparisonAreWeighedExactly) {
    content::PlaythroughFigures m = WeighedExactly(kEdgeProfile);
    EXPECT_DOUBLE_EQ(m.goodProbability, 0.75);
    EXPECT_EQ(m.lowestCents, -1);
    EXPECT_EQ(m.highestCents, 656);
    ASSERT_EQ(m.skips.size(), 2u);
    EXPECT_EQ(m.skips[0].id, "s2");
    EXPECT_DOUBLE_EQ(m.skips[0].probability, 0.25);
    EXPECT_EQ(m.skips[1].id, "s4");
    EXPECT_DOUBLE_EQ(m.skips[1].probability, 0.5);
    EXPECT_TRUE(m.dominated.empty());  // a cent apart, and the cent decides the ending
}

// s2 reads the balance and the others of its cluster only move money: once s2 has played, the
// rest end alike in any order. s2 (+$5) plays when the balance is under $12 at its start; it
// comes first, second, third or last (1/4 each) after a random set of the others (+$1, +$2,
// -$3) of that size: plays after none, after 2 of 3 single ones (11, 7; not 12), after 2 of 3
// pairs (8, 9; not 13), after all three (10). Played: 1/4 × (1 + 2/3 + 2/3 + 1) = 5/6.
// Then the rent, -$12: $10 + 5 - 12 + 0.55 = $3.55 good, or -$1.45 bad.
const std::string kHubProfile = std::string(R"(number: 1
name: Ann
color: Red
bank: 10
circle: [amy]
clusters:
  - {id: c1, opening: s1, situations: [s2, s3, s4, s5]}
  - {id: c2, opening: s6, situations: [s7]}
situations:
  - id: s1
    app: text
    contact: Bo
    nodes:
      - {id: a, say: Busy week, next: end}
  - id: s2
    app: text
    contact: Bo
    when: balance < 12
    nodes:
      - {id: b, say: Here is five, next: end, bank: {change: 5, summary: Help}}
  - id: s3
    app: text
    contact: Cy
    nodes:
      - {id: c, say: A dollar back, next: end, bank: {change: 1, summary: Refund}}
  - id: s4
    app: text
    contact: Cy
    nodes:
      - {id: d, say: Two dollars, next: end, bank: {change: 2, summary: Tips}}
  - id: s5
    app: text
    contact: Bo
    nodes:
      - {id: e, say: Bus fare, next: end, bank: {change: -3, summary: Fare}}
  - id: s6
    app: text
    contact: Cy
    nodes:
      - {id: f, say: Rent, next: end, bank: {change: -12, summary: Rent}}
  - id: s7
    app: text
    contact: Bo
    nodes:
      - {id: g, say: See you, next: end}
)") + kAnnEnding;

TEST(StoryMemory, ASituationTheOthersMeetOnlyThroughIsWeighedInEveryOrder) {
    content::PlaythroughFigures m = WeighedExactly(kHubProfile);
    EXPECT_NEAR(m.goodProbability, 5.0 / 6.0, 1e-12);
    EXPECT_EQ(m.lowestCents, -145);
    EXPECT_EQ(m.highestCents, 355);
    ASSERT_EQ(m.skips.size(), 1u);
    EXPECT_EQ(m.skips[0].id, "s2");
    EXPECT_NEAR(m.skips[0].probability, 1.0 / 6.0, 1e-12);
}

// The same story sampled, as asked: the figures come close and say how they were had, and since
// samples prove nothing, no reply is named dominated.
TEST(StoryMemory, SamplingIsAnEstimateOnlyWhenAskedFor) {
    auto compiled = Compiled(kMemoryProfile);
    content::PlaythroughFigures m =
        content::SearchPlaythroughs(compiled.story, compiled.story.profiles[0], {10, 4000});
    EXPECT_FALSE(m.exact);
    EXPECT_EQ(m.samples, 4000u);
    EXPECT_NEAR(m.goodProbability, 0.5625, 0.03);
    EXPECT_NEAR(m.skips[0].probability, 0.5, 0.03);
    EXPECT_TRUE(m.dominated.empty());
    // Past the bound without sampling, only what can happen is searched: no odds, true bounds.
    content::PlaythroughFigures bounds =
        content::SearchPlaythroughs(compiled.story, compiled.story.profiles[0], {2, 0});
    EXPECT_FALSE(bounds.weighed);
    EXPECT_EQ(bounds.samples, 0u);
    content::PlaythroughFigures exact =
        content::SearchPlaythroughs(compiled.story, compiled.story.profiles[0]);
    EXPECT_TRUE(exact.exact);
    EXPECT_EQ(bounds.lowestCents, exact.lowestCents);
    EXPECT_EQ(bounds.highestCents, exact.highestCents);
}

// Without memory the whole-playthrough search agrees with the balance search of every story.
TEST(StoryMemory, WithoutMemoryBothSearchesAgree) {
    auto compiled = Compiled(kProfile, kMembers);
    content::ProfileAnalysis a = content::AnalyzeProfile(compiled.story, compiled.story.profiles[0]);
    EXPECT_FALSE(a.usesMemory);
    EXPECT_EQ(a.memory.lowestCents, a.lowest.cents);
    EXPECT_EQ(a.memory.highestCents, a.highest.cents);
    EXPECT_DOUBLE_EQ(a.memory.goodProbability, 1.0);
    // Both replies of both choices end alike.
    ASSERT_EQ(a.memory.dominated.size(), 2u);
    EXPECT_TRUE(a.memory.dominated[0].same);
}

struct RuleCase {
    const char* rule;
    std::vector<std::pair<std::string, std::string>> edits;  // applied to kMemoryProfile
    Lines expected;
};

TEST(StoryMemory, EachRuleReportsWhereItIsBroken) {
    const std::string p = "profiles/p.yaml:";
    const RuleCase cases[] = {
        {"a mark read but never set",
         {{"when: favours >= 1", "when: favors >= 1"}},
         {p +
          "20:11: error: mark 'favors' is read here but never set in this profile; did you mean 'favours'?"}},
        {"a condition that does not read, at the place inside it",
         {{"when: favours >= 1", "when: favours >= 1 or"}},
         {p +
          "20:26: error: this condition does not read: expected a mark, balance, members, member or chance, "
          "found the end"}},
        {"a condition nested without end, at the level that goes too deep",
         {{"when: favours >= 1",
           "when: " + std::string(10000, '(') + "favours >= 1" + std::string(10000, ')')}},
         {p + "20:75: error: this condition does not read: the condition nests deeper than 64 levels"}},
        {"the place inside a quoted condition",
         {{"when: favours >= 1", "when: 'favours >= 1 and chance 100'"}},
         {p + "20:29: error: chance 100 is never in doubt: a chance is a percentage from 1 to 99"}},
        {"a member written by id",
         {{"not member \"Bob\"", "not member \"bob\""}},
         {p + "51:22: error: no member named \"bob\" in the circle catalogue (members.yaml); conditions name "
              "members as the game shows them: \"Bob\""}},
        {"an alternative leading nowhere",
         {{"go: won}", "go: wonn}"}},
         {p + "33:33: error: no node 'wonn' in this situation",
          p + "35:14: warning: node 'won' is never reached from the first node 'p'"}},
        {"a list of alternatives on a choice",
         {{"{id: p, say: A coin toss, next: [toss, pass]}",
           "{id: p, say: A coin toss, next: [toss, pass], branch: [{if: chance 5, go: won}]}"}},
         {p +
          "27:63: error: this node has two follow-ups: write 'branch' as a mapping from the follow-up to its "
          "alternatives, as in 'toss: [...]'"}},
        {"alternatives of a follow-up the node does not have",
         {{"{id: p, say: A coin toss, next: [toss, pass]}",
           "{id: p, say: A coin toss, next: [toss, pass], branch: {tos: [{if: chance 5, go: won}]}}"}},
         {p + "27:64: error: 'tos' is not a follow-up of this node; 'branch' names an entry of its 'next'"}},
        {"an effect that is not set or add",
         {{"remember: add favours 1", "remember: double favours"}},
         {p + "15:104: error: each entry of 'remember' is 'set NAME N' or 'add NAME N', as in 'add favours "
              "1'",
          p + "20:11: error: mark 'favours' is read here but never set in this profile; set it with "
              "'remember'",
          p + "59:12: error: mark 'favours' is read here but never set in this profile; set it with "
              "'remember'"}},
        {"a mark named like a word of the conditions",
         {{"remember: add favours 1", "remember: [add favours 1, set balance 2]"}},
         {p + "15:124: error: 'balance' is not a mark name: use lower-case letters, digits and '_', and none "
              "of "
              "balance, members, member, chance, and, or, not",
          p + "15:124: warning: mark 'balance' is set but no condition reads it"}},
        {"a mark set but never read",
         {{"remember: add favours 1", "remember: [add favours 1, set owed 20]"}},
         {p + "15:124: warning: mark 'owed' is set but no condition reads it"}},
        {"an ending without an epilogue",
         {{"  bad:\n    - Ann is broke.\n", ""}},
         {p +
          "57:3: warning: this life has no epilogue for its bad ending: add 'epilogue: bad:' with the lines "
          "its ending page shows"}},
        {"a situation condition the story always meets",
         {{"when: favours >= 1", "when: members >= 1"}},
         {p +
          "20:11: warning: situation 's2' is never skipped: its condition holds whenever it would start"}},
        {"a situation condition the story never meets",
         {{"when: not member \"Bob\"", "when: balance > 1000"}},
         {p +
          "51:11: warning: situation 's5' is never played: its condition is false whenever it would start"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        std::string text = kMemoryProfile;
        for (const auto& [find, replace] : c.edits) text = Edit(text, find, replace);
        EXPECT_EQ(Messages(Compiled(text).diagnostics), c.expected);
    }
}

Table Rows(const std::vector<uint8_t>& bytes, const std::string& sql) {
    testing_support::TempDir dir;
    host::Storage::WriteAllBytes(dir.File("content.db"), bytes);
    DataBank::Connection db(dir.File("content.db"));
    Table rows;
    auto statement = db.Prepare(sql);
    while (statement.Step()) {
        std::vector<std::string> row;
        for (int c = 0; c < statement.ColumnCount(); ++c) row.push_back(statement.Text(c));
        rows.push_back(row);
    }
    return rows;
}

TEST(StoryMemory, TheTablesHoldWhatTheAuthorWrote) {
    std::string text =
        Edit(kMemoryProfile, "remember: add favours 1", "remember: [set favours 2, add favours -1]");
    text = Edit(text, "next: [m2, m3]}",
                "next: [m2, m3], branch: {m2: [{if: 'balance < -5.50 and members >= 2', go: m3}, "
                "{if: chance 10, go: end}]}}");
    auto compiled = Compiled(text);
    ASSERT_FALSE(compiled.diagnostics.HasErrors()) << testing::PrintToString(Messages(compiled.diagnostics));
    content::AssignIds(compiled.story);
    std::vector<uint8_t> bytes = content::BuildDatabase(compiled.story);
    EXPECT_EQ(Rows(bytes, "SELECT * FROM Memory ORDER BY rowid"),
              (Table{{"Text", "p.s1.yes", "0", "set", "favours", "2"},
                     {"Text", "p.s1.yes", "1", "add", "favours", "-1"}}));
    EXPECT_EQ(Rows(bytes, "SELECT * FROM Branch ORDER BY rowid"),
              (Table{{"Text", "p.s3.toss", "0", "0", "chance 50", "p.s3.won"},
                     {"Mail", "p.s4.m1", "0", "0", "balance < -5.50 and members >= 2", "p.s4.m3"},
                     {"Mail", "p.s4.m1", "0", "1", "chance 10", "End"}}));
    // Situations are numbered in playing order: s2 is 1002, s5 1005.
    EXPECT_EQ(Rows(bytes, "SELECT * FROM SituationCondition ORDER BY rowid"),
              (Table{{"1002", "favours >= 1"}, {"1005", "not member \"Bob\""}}));
    EXPECT_EQ(Rows(bytes, "SELECT * FROM Epilogue ORDER BY rowid"),
              (Table{{"1", "True", "0", "", "Ann made it."},
                     {"1", "True", "1", "favours > 0", "Bo remembers the loan."},
                     {"1", "False", "0", "", "Ann is broke."}}));
    EXPECT_EQ(Rows(bytes, "SELECT COUNT(*) FROM MemoryHistory"), (Table{{"0"}}));
    EXPECT_EQ(Rows(bytes, "SELECT typeof(Value) FROM Memory LIMIT 1"), (Table{{"integer"}}));
}

// The guide's example profile, as the guide prints it, is clean against the shipped catalogue.
TEST(StoryMemory, TheGuidesExampleCompiles) {
    std::ifstream in(std::string(KEELSTONE_SOURCE_DIR) + "/docs/writing-stories.md");
    std::stringstream guide;
    guide << in.rdbuf();
    std::string text = guide.str();
    size_t marker = text.find("<!-- memory example -->");
    ASSERT_NE(marker, std::string::npos);
    size_t start = text.find("```yaml\n", marker) + 8;
    std::string profile = text.substr(start, text.find("```", start) - start);
    std::ifstream membersFile(std::string(KEELSTONE_SOURCE_DIR) + "/content/members.yaml");
    std::stringstream members;
    members << membersFile.rdbuf();
    content::SourceSet sources = Sources({{"p", profile}}, members.str());
    sources.pictures.insert("city_bus");
    static content::CompiledStory compiled;  // the figures point into the story
    compiled = content::Compile(sources);
    EXPECT_EQ(Messages(compiled.diagnostics), Lines{});
    ASSERT_EQ(compiled.story.profiles.size(), 1u);
    content::ProfileAnalysis a = content::AnalyzeProfile(compiled.story, compiled.story.profiles[0]);
    EXPECT_TRUE(a.memory.exact);
    EXPECT_TRUE(a.goodEnding);
    EXPECT_TRUE(a.badEnding);
    EXPECT_FALSE(a.memory.skips.empty());
}

}  // namespace
