/*
 * Checks the story analyzer against one small profile with known results: extreme balances,
 * reachable endings, path and order counts, the weight of each choice, and the text and JSON
 * reports. Analyze compiles the YAML text and hands the first profile to AnalyzeProfile; some
 * tests first rewrite pieces of the profile with Edit to move the starting money or reshape the
 * opening conversation. Money is in cents inside the analysis and in dollars in the JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "StoryAnalyzer.h"
#include "StorySources.h"

namespace {

using namespace content_test;
using Strings = std::vector<std::string>;

const char* kTwoMembers =
    "members:\n"
    "  - id: amy\n"
    "    name: Amy\n"
    "  - id: bob\n"
    "    name: Bob\n";

// Worked by hand. Start $100 with Amy in the circle.
//   c1 opens with s1 (pay -30 or sell +20), then s2 (news -10), s3 (let Bob go +40, Bob leaves;
//   or keep quiet) and s6 (ask Bob +15, Bob joins; or stay alone) in any of 3! orders.
//   c2 opens with the e-mail s4 (cheap -50 or dear -70), then the news s5.
// Highest: sell, let Bob go, ask Bob, cheap = $115, and if s3 comes before s6, Bob's leave finds
// nobody and his join counts: 2 members, +$1.10, $116.10. Netting the two would say $115.55.
// Lowest: pay, keep quiet, stay alone, dear = -$10, 1 member: -$9.45.
const char* kHandChecked = R"(number: 1
name: Ann
color: Red
bank: 100
circle: [amy]
clusters:
  - id: c1
    opening: s1
    situations: [s2, s3, s6]
  - id: c2
    opening: s4
    situations: [s5]
situations:
  - id: s1
    app: text
    contact: Bo
    nodes:
      - {id: a, say: Rent is due, next: [b, c]}
      - {id: b, from: player, say: Pay, next: end, bank: {change: -30, summary: Rent}}
      - {id: c, from: player, say: Sell, next: end, bank: {change: 20, summary: Sold the lamp}}
  - id: s2
    app: news
    title: Rain
    text: It rains on the whole town today.
    picture: pic
    bank: {change: -10, summary: Umbrella}
  - id: s3
    app: text
    contact: Cy
    nodes:
      - {id: x, say: Bob owes us, next: [y, z]}
      - id: y
        from: player
        say: Let Bob go
        next: end
        bank: {change: 40, summary: Bob paid up}
        circle: {member: bob, action: leave, message: Bob is gone}
      - {id: z, from: player, say: Keep quiet, next: end}
  - id: s6
    app: text
    contact: Di
    nodes:
      - {id: p, say: Need a hand, next: [q, r]}
      - id: q
        from: player
        say: Ask Bob
        next: end
        bank: {change: 15, summary: Bob lent a hand}
        circle: {member: bob, action: join, message: Bob is in}
      - {id: r, from: player, say: Stay alone, next: end}
  - id: s4
    app: mail
    contact: Shop
    subject: Your order
    nodes:
      - {id: m1, body: Which one, options: [Cheap, Dear], next: [m2, m3]}
      - {id: m2, from: player, body: The cheap one., next: end, bank: {change: -50, summary: Cheap}}
      - {id: m3, from: player, body: The dear one., next: end, bank: {change: -70, summary: Dear}}
  - id: s5
    app: news
    title: Sun
    text: Sun at last.
    picture: pic
)";

// Compiles one profile and analyzes it. The story is static so that it outlives the call, but each
// call replaces it, so finish with one result before asking for the next. EXPECT is used because
// gtest's ASSERT macros need a function returning void; after a failed compile the function
// therefore carries on, and at(0) throws if no profile came out.
content::ProfileAnalysis Analyze(const std::string& profile, const char* members = kTwoMembers) {
    static content::CompiledStory compiled;  // the analysis points into the story
    compiled = content::Compile(Sources({{"p", profile}}, members));
    EXPECT_FALSE(compiled.diagnostics.HasErrors()) << testing::PrintToString(Messages(compiled.diagnostics));
    return content::AnalyzeProfile(compiled.story, compiled.story.profiles.at(0));
}

TEST(StoryAnalysis, FinalBalancesAreExactOverChoicesAndOrders) {
    content::ProfileAnalysis a = Analyze(kHandChecked);
    EXPECT_TRUE(a.exact);
    EXPECT_EQ(a.highest.cents, 11610);
    EXPECT_EQ(a.lowest.cents, -945);
    EXPECT_TRUE(a.goodEnding);
    EXPECT_TRUE(a.badEnding);
    // Choices are listed in playing order, and s3 standing before s6 matters here: that order lets
    // Bob's join count after his leave. The news items s2 and s5 offer no choice and so are
    // absent.
    EXPECT_EQ(a.highest.choices,
              (Strings{"s1: \"Sell\"", "s3: \"Let Bob go\"", "s6: \"Ask Bob\"", "s4: \"Cheap\""}));
    EXPECT_EQ(a.lowest.choices,
              (Strings{"s1: \"Pay\"", "s3: \"Keep quiet\"", "s6: \"Stay alone\"", "s4: \"Dear\""}));
}

TEST(StoryAnalysis, CountsPathsOrdersAndSize) {
    content::ProfileAnalysis a = Analyze(kHandChecked);
    EXPECT_EQ(a.choicePaths, 16);  // 2 × 1 × 2 × 2 × 2 × 1
    EXPECT_EQ(a.orders, 6);        // 3! in the first cluster, 1 in the second
    EXPECT_EQ(a.situations, 6);
    EXPECT_EQ(a.textSituations, 3);
    EXPECT_EQ(a.mailSituations, 1);
    EXPECT_EQ(a.newsSituations, 2);
    EXPECT_EQ(a.clusters, 2);
    // Three nodes in each of the four conversations and one for each of the two news items: 4 × 3
    // + 2 = 14.
    EXPECT_EQ(a.nodes, 14);
    // The shortest playthrough reads: "Rent is due" + "Pay" (4), the rain item (8), "Bob owes us" +
    // "Keep quiet" (5), "Need a hand" + "Ask Bob" (5), "Which one?" + subjects + "The dear one." (9),
    // the sun item (4).
    EXPECT_EQ(a.playWordsMin, 35);
}

TEST(StoryAnalysis, SwingsRankTheChoicesByWhatTheyCanMove) {
    content::ProfileAnalysis a = Analyze(kHandChecked);
    // Only the four situations with a choice have a swing, ordered from largest to smallest. A
    // swing is the distance between the best and worst option: for s1, +20 against -30 is 50
    // dollars, or 5000 cents. Starting money and the members' bonus play no part.
    ASSERT_EQ(a.swings.size(), 4u);
    EXPECT_EQ(a.swings[0].situation, "s1");
    EXPECT_EQ(a.swings[0].swing, 5000);
    EXPECT_EQ(a.swings[0].options[0].label, "Pay");
    EXPECT_EQ(a.swings[0].options[0].bankMin, -3000);
    EXPECT_EQ(a.swings[0].options[1].bankMax, 2000);
    EXPECT_EQ(a.swings[1].swing, 4000);
    EXPECT_EQ(a.swings[2].situation, "s4");
    EXPECT_EQ(a.swings[2].swing, 2000);
    EXPECT_EQ(a.swings[2].options[1].label, "Dear");
    EXPECT_EQ(a.swings[3].swing, 1500);
}

TEST(StoryAnalysis, AnEndingThatCannotBeReachedIsSaid) {
    // With 5000 to start, the worst run still ends near 4890, so no bad ending is left. Starting
    // at -500, the best run reaches only about -484, so no good one is.
    content::ProfileAnalysis rich = Analyze(Edit(kHandChecked, "bank: 100", "bank: 5000"));
    EXPECT_TRUE(rich.goodEnding);
    EXPECT_FALSE(rich.badEnding);
    content::ProfileAnalysis poor = Analyze(Edit(kHandChecked, "bank: 100", "bank: -500"));
    EXPECT_FALSE(poor.goodEnding);
    EXPECT_TRUE(poor.badEnding);
    EXPECT_NE(content::FormatAnalysis(poor).find("endings     good NOT reachable, bad reachable"),
              std::string::npos);
}

TEST(StoryAnalysis, PathsFollowEveryBranchThroughSharedNodes) {
    // a → b or c, both → d: two paths that each read d once.
    std::string diamond = Edit(
        kHandChecked,
        "      - {id: a, say: Rent is due, next: [b, c]}\n"
        "      - {id: b, from: player, say: Pay, next: end, bank: {change: -30, summary: Rent}}\n"
        "      - {id: c, from: player, say: Sell, next: end, bank: {change: 20, summary: Sold the lamp}}\n",
        "      - {id: a, say: Rent is due, next: [b, c]}\n"
        "      - {id: b, from: player, say: Pay, next: d, bank: {change: -30, summary: Rent}}\n"
        "      - {id: c, from: player, say: Sell, next: d}\n"
        "      - {id: d, say: Noted, next: end, bank: {change: -1, summary: Fee}}\n");
    // Compiled here rather than through Analyze, because the test needs the situation itself. s1
    // is a reference into this story, so the story must stay unchanged until the checks are done.
    static content::CompiledStory compiled;
    compiled = content::Compile(Sources({{"p", diamond}}, kTwoMembers));
    ASSERT_FALSE(compiled.diagnostics.HasErrors()) << testing::PrintToString(Messages(compiled.diagnostics));
    const content::Situation& s1 = compiled.story.profiles[0].situations[0];
    auto paths = content::EnumeratePaths(compiled.story, s1);
    ASSERT_EQ(paths.size(), 2u);
    // Pay costs 30 and the shared fee 1, so -3100 cents; Sell carries no bank change here, leaving
    // the fee alone at -100.
    EXPECT_EQ(paths[0].bankCents, -3100);
    EXPECT_EQ(paths[1].bankCents, -100);
    EXPECT_EQ(paths[0].nodes.size(), 3u);
    // One entry per node on the path: the index of the follow-up picked where there was a choice,
    // -1 where there was none. Node a offers b and c, so only the first entry differs.
    EXPECT_EQ(paths[0].taken, (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(paths[1].taken, (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(content::ChoiceLabel(s1, s1.nodes[0], 1), "Sell");
}

// Choices that rejoin: n two-way choices in a row give 2^n paths over 3n nodes.
std::string RejoiningChain(int choices) {
    std::string nodes;
    for (int i = 0; i < choices; ++i) {
        // Both replies to a question lead to the same next one, and the last pair ends the
        // conversation: with two choices, y0 and n0 go to q1, while y1 and n1 go to end.
        const std::string n = std::to_string(i), next = i + 1 < choices ? "q" + std::to_string(i + 1) : "end";
        nodes += "      - {id: q" + n + ", say: Question " + n + ", next: [y" + n + ", n" + n + "]}\n";
        nodes += "      - {id: y" + n + ", from: player, say: Yes " + n + ", next: " + next + "}\n";
        nodes += "      - {id: n" + n + ", from: player, say: No " + n + ", next: " + next + "}\n";
    }
    return Edit(
        kHandChecked,
        "      - {id: a, say: Rent is due, next: [b, c]}\n"
        "      - {id: b, from: player, say: Pay, next: end, bank: {change: -30, summary: Rent}}\n"
        "      - {id: c, from: player, say: Sell, next: end, bank: {change: 20, summary: Sold the lamp}}\n",
        nodes);
}

TEST(StoryAnalysis, PathsAreCountedPerSituationAndTooManyAreWarnedAbout) {
    // 10 gives 1024 paths, 11 gives 2048 and 30 over a billion, which is too many to list one by
    // one, so the count can't come from enumerating them.
    for (int choices : {10, 11, 30}) {
        SCOPED_TRACE(choices);
        static content::CompiledStory compiled;
        compiled = content::Compile(Sources({{"p", RejoiningChain(choices)}}, kTwoMembers));
        ASSERT_FALSE(compiled.diagnostics.HasErrors())
            << testing::PrintToString(Messages(compiled.diagnostics));
        const double paths = std::pow(2.0, choices);
        EXPECT_EQ(content::CountPaths(compiled.story.profiles[0].situations[0]), paths);
        // Counts matching warnings rather than looking for one, so a duplicate fails the test too.
        // llround is there because to_string on a double would add decimals.
        int warned = 0;
        for (const std::string& m : Messages(compiled.diagnostics))
            warned += m.find("situation 's1' has " + std::to_string(std::llround(paths)) + " paths") !=
                      std::string::npos;
        EXPECT_EQ(warned, paths > content::kPathWarning ? 1 : 0);
        // Just the smallest story is analyzed in full; its report groups thousands, hence "1,024".
        if (choices == 10) {
            content::ProfileAnalysis a = content::AnalyzeProfile(compiled.story, compiled.story.profiles[0]);
            EXPECT_EQ(a.perSituation.at(0).paths, 1024u);
            EXPECT_NE(content::FormatAnalysis(a).find("per situation s1 1,024"), std::string::npos);
        }
    }
}

TEST(StoryAnalysis, JsonCarriesTheSameFigures) {
    content::ProfileAnalysis a = Analyze(kHandChecked);
    auto json = nlohmann::json::parse(content::AnalysisJson({a}));
    const auto& p = json["profiles"][0];
    EXPECT_EQ(p["id"], "p");
    EXPECT_DOUBLE_EQ(p["finalBalance"]["max"].get<double>(), 116.10);
    EXPECT_DOUBLE_EQ(p["finalBalance"]["min"].get<double>(), -9.45);
    EXPECT_EQ(p["endings"]["good"], true);
    EXPECT_EQ(p["choicePaths"], 16);
    EXPECT_EQ(p["perSituation"].size(), 6u);
    // Dollars here, where the analysis itself holds 5000 cents.
    EXPECT_EQ(p["swings"][0]["swing"], 50.0);
}

}  // namespace
