#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Story.h"

// The whole playthrough of one profile, weighed over everything that can happen: every reply,
// every order the scheduler can pick, every chance outcome, with the marks, balance and circle
// they lead to. States that are alike are merged, so the search grows with the number of
// different states, not with the number of ways to reach them.
namespace content {

// Past this many different states the search stops and samples playthroughs instead.
inline constexpr size_t kMaxSearchStates = 2000000;
// What `check` weighs before it gives up on proving a situation always or never played.
inline constexpr size_t kCheckSearchStates = 50000;
// Playthroughs sampled when the exact search is too large.
inline constexpr size_t kSamplePlaythroughs = 20000;

struct SituationSkip {
    std::string id;
    const Situation* situation = nullptr;
    double probability = 0;  // of being skipped, for a player who picks replies at random
    bool canSkip = false, canPlay = false;
};

struct MarkValues {
    std::string name;
    std::vector<int64_t> values;  // every value it can have at the end, lowest first
};

// A reply that is never better than the other one of its choice.
struct DominatedChoice {
    std::string situation, node;
    std::string label, other;  // the dominated reply's label and the one that is never worse
    bool same = false;         // the two replies always end alike: the choice changes nothing
};

struct PlaythroughFigures {
    bool exact = true;
    size_t samples = 0;  // when not exact
    size_t states = 0;   // different states the exact search weighed
    double goodProbability = 0;
    int64_t lowestCents = 0, highestCents = 0;  // final balance, the circle's help included
    bool goodEnding = false, badEnding = false;
    std::vector<SituationSkip> skips;  // situations with a condition, in playing order
    std::vector<MarkValues> marks;
    std::vector<DominatedChoice> dominated;
};

PlaythroughFigures SearchPlaythroughs(const Story& story, const Profile& profile,
                                      size_t maxStates = kMaxSearchStates,
                                      size_t samples = kSamplePlaythroughs);

}  // namespace content
