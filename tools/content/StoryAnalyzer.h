#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "PlaythroughSearch.h"
#include "Story.h"
#include "StoryShape.h"

namespace content {

// A circle change as the ending counts it: +1 joins, -1 leaves (messages change nothing).
struct CircleStep {
    std::string name;
    int delta = 0;
    bool operator==(const CircleStep&) const = default;
    bool operator<(const CircleStep& o) const { return name != o.name ? name < o.name : delta < o.delta; }
};

// One way through a situation, from its first node to its end.
struct StoryPath {
    std::vector<const Node*> nodes;
    std::vector<int> taken;  // per node: the follow-up taken, -1 where there was no choice
    int64_t bankCents = 0;
    std::vector<CircleStep> circle;
    int words = 0;
};

// Every path of a situation, depth first, the first follow-up first. Stops at `limit` paths.
std::vector<StoryPath> EnumeratePaths(const Story& story, const Situation& situation, size_t limit = 100000);

// How many ways lead through a situation, counted node by node (a loop counts as none). Exact
// where EnumeratePaths stops at its limit.
double CountPaths(const Situation& situation);

// A situation with more paths than this is reported by check: no author can read or test every
// way through it. Ten two-way choices in a row, each rejoining, reach it.
inline constexpr double kPathWarning = 1024;

// The label the player sees for follow-up `i` of a choice node: a text's first line of that
// follow-up, an e-mail's option.
std::string ChoiceLabel(const Situation& situation, const Node& node, size_t i);

struct OptionRange {
    std::string label;
    int64_t bankMin = 0, bankMax = 0;  // the money the rest of the situation moves after this choice
};

struct ChoiceSwing {
    std::string situation, node;
    int64_t swing = 0;  // the most one decision here can change the final balance by
    OptionRange options[2];
};

struct SituationFigures {
    std::string id;
    App app = App::Text;
    size_t paths = 0;
    int64_t bankMin = 0, bankMax = 0;
    int wordsMin = 0, wordsMax = 0;
};

// One end of the range of final balances, with the choices that reach it.
struct BalanceExtreme {
    int64_t cents = 0;
    std::vector<std::string> choices;  // "situation: label"
};

struct ProfileAnalysis {
    const Profile* profile = nullptr;
    int situations = 0, textSituations = 0, mailSituations = 0, newsSituations = 0;
    int clusters = 0, nodes = 0;
    int words = 0;                           // all content of the profile
    int playWordsMin = 0, playWordsMax = 0;  // one playthrough
    double choicePaths = 0;                  // combinations of choices over all situations played
    double orders = 0;                       // orders in which the scheduler may play the situations
    BalanceExtreme lowest, highest;          // final balance, the circle's help included
    bool exact = true;
    bool goodEnding = false, badEnding = false;
    std::vector<ChoiceSwing> swings;  // largest first
    std::vector<SituationFigures> perSituation;
    // The whole playthrough with what the story remembers: when the profile uses memory, the
    // balance and endings above come from it too (and the choices that reach them are not named).
    bool usesMemory = false;
    PlaythroughFigures memory;
    StoryShape shape;
};

// Words per minute of the reading-time estimate.
inline constexpr int kReadingWordsPerMinute = 200;
// The ending adds this much per circle member (0.55).
inline constexpr int64_t kHelpCentsPerMember = 55;

// `options` bound the whole-playthrough search, or ask for sampling instead.
ProfileAnalysis AnalyzeProfile(const Story& story, const Profile& profile, const SearchOptions& options = {});

std::string FormatAnalysis(const ProfileAnalysis& analysis);
std::string AnalysisJson(const std::vector<ProfileAnalysis>& analyses);

}  // namespace content
