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

// Past this many balances held in one layer the search gives up rather than grow without bound; a
// balance costs about 32 bytes, its key is shared, and the layer before is held too.
inline constexpr size_t kMaxSearchStates = 6000000;
// What `check` weighs before it gives up on proving anything about the playthroughs.
inline constexpr size_t kCheckSearchStates = 4000000;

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

// A circle change or a line that no playthrough should meet as it does on some path.
struct ContinuityProblem {
    enum class Kind { JoinsTwice, LeavesAbsent, WritesAfterLeaving };
    Kind kind = Kind::JoinsTwice;
    const Situation* situation = nullptr;
    const Node* node = nullptr;
    std::string member;  // the name the game shows
    // The change that put the member where they are on that path: a join or a leave; none when
    // it is the starting circle.
    const Situation* causeSituation = nullptr;
    const Node* cause = nullptr;
};

struct PlaythroughFigures {
    bool exact = true;
    // The odds (good ending, skips) were weighed; when not, only what can happen is known, and
    // `exact` says whether the lowest and highest balance are the true ones.
    bool weighed = true;
    bool tooLarge = false;  // even that passed the bound
    size_t samples = 0;     // when sampled
    size_t states = 0;      // different states the exact search weighed
    double goodProbability = 0;
    int64_t lowestCents = 0, highestCents = 0;  // final balance, the circle's help included
    bool goodEnding = false, badEnding = false;
    std::vector<SituationSkip> skips;  // situations with a condition, in playing order
    std::vector<MarkValues> marks;
    std::vector<DominatedChoice> dominated;
    std::vector<ContinuityProblem> problems;  // only when asked for
    // The choices of one playthrough that ends at the lowest and at the highest balance, as
    // "situation: \"label\"" (exact searches only).
    std::vector<std::string> lowestBy, highestBy;
};

struct SearchOptions {
    size_t maxStates = kMaxSearchStates;
    // Sample this many random playthroughs instead of weighing every one (0: weigh them all).
    size_t samples = 0;
    // Also look for circle changes and lines that contradict what came before on some path.
    bool continuity = false;
};

PlaythroughFigures SearchPlaythroughs(const Story& story, const Profile& profile,
                                      const SearchOptions& options = {});

}  // namespace content
