/*
 * Measures how much a profile's story branches and remembers. ShapeOf goes over the situations
 * twice: the first pass counts choices and notes the earliest cluster that changes each mark, and
 * the second holds every readable condition against those notes. The second pass needs the
 * finished notes, so the two loops cannot be merged. Situations that belong to no cluster are
 * skipped in both passes.
 */
#include "StoryShape.h"

#include <map>
#include <optional>
#include <set>

#include "story/Condition.h"

namespace content {
namespace {

std::optional<Condition> Parsed(const ConditionField& field) {
    if (field.Empty()) return std::nullopt;
    try {
        return Condition::Parse(field.text);
    } catch (const ConditionError&) {
        return std::nullopt;  // the checker reports it
    }
}

bool AsksAboutCircle(const Condition::Node& node) {
    if (node.kind == Condition::Kind::Member || node.kind == Condition::Kind::Members) return true;
    for (const auto& child : node.children)
        if (AsksAboutCircle(child)) return true;
    return false;
}

// Cluster order of every situation; a situation in no cluster is never played.
std::map<std::string, size_t> ClusterIndex(const Profile& profile) {
    std::map<std::string, size_t> index;
    for (size_t c = 0; c < profile.clusters.size(); ++c) {
        // emplace keeps the first entry, so an id listed in clusters 1 and 3 stays at 1.
        index.emplace(profile.clusters[c].opening.text, c);
        for (const Field& s : profile.clusters[c].situations) index.emplace(s.text, c);
    }
    return index;
}

}  // namespace

StoryShape ShapeOf(const Profile& profile) {
    StoryShape shape;
    const std::map<std::string, size_t> cluster = ClusterIndex(profile);
    std::map<std::string, size_t> firstSet;  // mark → earliest cluster that changes it
    for (const Situation& s : profile.situations) {
        auto c = cluster.find(s.id.text);
        if (c == cluster.end()) continue;
        for (const Node& n : s.nodes) {
            if (n.next.size() >= 2) ++shape.choices;
            for (const Effect& e : n.effects) {
                auto [it, fresh] = firstSet.emplace(e.name.text, c->second);
                // Situations need not come in cluster order: a mark met first in cluster 3 and
                // then in cluster 1 must end at 1.
                if (!fresh && c->second < it->second) it->second = c->second;
            }
        }
    }
    // Being a set, it counts a situation once per mark, however many of its conditions read that
    // mark.
    std::set<std::pair<std::string, std::string>> delayed;  // (mark, situation that reads it)
    auto count = [&](const ConditionField& field, const Situation& s, size_t c) {
        std::optional<Condition> condition = Parsed(field);
        if (!condition) return;
        if (AsksAboutCircle(condition->Root())) ++shape.memberConditions;
        shape.chanceTerms += int(condition->Chances().size());
        for (const std::string& mark : condition->MarksRead()) {
            auto set = firstSet.find(mark);
            // Strictly earlier: a mark first changed in cluster 2 counts when read in cluster 3,
            // not in 2.
            if (set != firstSet.end() && set->second < c) delayed.emplace(mark, s.id.text);
        }
    };
    for (const Situation& s : profile.situations) {
        auto c = cluster.find(s.id.text);
        if (c == cluster.end()) continue;
        if (!s.when.Empty()) {
            // Counted before parsing, so a malformed condition is included here but adds nothing
            // in count.
            ++shape.conditionalSituations;
            count(s.when, s, c->second);
        }
        for (const Node& n : s.nodes)
            for (const Alternative& alt : n.alternatives) count(alt.condition, s, c->second);
    }
    shape.delayedConsequences = int(delayed.size());
    for (const EpilogueLine& line : profile.epilogue)
        if (!line.condition.Empty()) ++shape.epilogueLines[line.good ? 1 : 0];
    return shape;
}

}  // namespace content
