#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "story/Condition.h"

// One effect of a node on a mark: `set NAME N` or `add NAME N`.
struct MarkEffect {
    bool add = false;
    std::string name;
    long long value = 0;
};

// The effects of one node, applied when it is finished.
struct NodeMemory {
    std::string nodeId;
    int situationId = 0;
    std::vector<MarkEffect> effects;
};

// The playthrough as a condition reads it: the marks, the bank as it shows, the circle and the
// shared random source.
class PlaythroughState : public ConditionState {
public:
    // `where` names the moment a condition is asked (a situation's start, a node's follow-up):
    // its chance terms are drawn from the playthrough's seed and that name, so a resumed game
    // draws exactly what it drew before the crash and a kill cannot undo bad luck.
    explicit PlaythroughState(std::string where = "") : m_where(std::move(where)) {}
    long long Mark(const std::string& name) override;
    long long BalanceCents() override;
    long long Members() override;
    bool HasMember(const std::string& name) override;
    bool Chance(int percent) override;

private:
    std::string m_where;
    int m_draws = 0;
};

namespace StoryMemory {

// Applies a finished node's effects in order, inside the running story step: each change of a
// mark is one history row and one transcript line. A node already recorded finished (a replay)
// changes nothing.
void Apply(const NodeMemory& memory);

// Whether the condition holds now, asked at `where` (see PlaythroughState). A text that does not
// parse is logged once and never holds.
bool Holds(const std::string& text, const std::string& where);

// The seed of the playthrough's chances: kept in the saved game from its first start on.
uint32_t ChanceSeed();

// Draw number `draw` at `where`: a function of the kept seed and the place alone, so a resumed
// game draws what the uninterrupted one would have.
uint64_t Draw(const std::string& where, int draw);

}  // namespace StoryMemory
