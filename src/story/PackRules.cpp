#include "story/PackRules.h"

#include <cmath>
#include <map>
#include <set>

#include "shell/Money.h"
#include "shell/NumberText.h"
#include "story/Condition.h"

namespace {

std::string ConditionProblem(const database::PackStoryRows& rows) {
    for (const auto& item : rows.conditions) {
        try {
            Condition::Parse(item.text);
        } catch (const ConditionError& e) {
            return item.where + " has a condition that does not parse (" + e.what() + ")";
        }
    }
    return "";
}

// As the situation loader takes an amount: less than a cent is nothing, beyond the limit is refused.
std::string AmountProblem(const database::PackStoryRows& rows) {
    for (const auto& item : rows.amounts) {
        try {
            if (std::fabs(DataBank::ParseNumber(item.text)) >= 0.01) Money::Parse(item.text);
        } catch (const std::exception& e) {
            return item.where + " has a bank amount the game refuses (" + e.what() + ")";
        }
    }
    return "";
}

// A way on that comes back to a node already on the way would play for ever.
std::string LinkProblem(const database::PackStoryRows& rows) {
    std::set<std::string> nodes(rows.nodes.begin(), rows.nodes.end());
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& link : rows.links) {
        if (!nodes.count(link.to)) return link.from + " leads to " + link.to + ", which is not in the pack";
        if (link.from == link.to) return link.from + " leads back to itself";
        next[link.from].push_back(link.to);
    }
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark> mark;
    for (const std::string& start : rows.nodes) {
        if (mark[start] != Mark::New) continue;
        // Depth first without recursion: a long chain of replies must not run out of stack.
        std::vector<std::pair<std::string, size_t>> path{{start, 0}};
        mark[start] = Mark::Open;
        while (!path.empty()) {
            auto& [node, i] = path.back();
            const auto& outs = next[node];
            if (i == outs.size()) {
                mark[node] = Mark::Done;
                path.pop_back();
                continue;
            }
            const std::string to = outs[i++];
            if (mark[to] == Mark::Open) return to + " comes back round to itself through " + node;
            if (mark[to] == Mark::New) {
                mark[to] = Mark::Open;
                path.emplace_back(to, 0);
            }
        }
    }
    return "";
}

}  // namespace

std::string StoryPackProblem(const database::PackStoryRows& rows) {
    for (auto rule : {ConditionProblem, AmountProblem, LinkProblem}) {
        std::string problem = rule(rows);
        if (!problem.empty()) return problem;
    }
    return "";
}

void UseStoryPackRules() { database::SetPackStoryRules(StoryPackProblem); }
