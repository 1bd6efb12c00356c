#include "story/StoryMemory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "database/MemoryRecord.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Random.h"
#include "shell/Transcript.h"
#include "story/Profile.h"

long long PlaythroughState::Mark(const std::string& name) { return DataBank::MemoryRecord::Mark(name); }

long long PlaythroughState::BalanceCents() {
    const Profile* profile = host::Find<Profile>();
    return profile ? std::llround(double(profile->getAmountInBank()) * 100) : 0;
}

long long PlaythroughState::Members() {
    const Profile* profile = host::Find<Profile>();
    return profile ? profile->getNumberOfMembers() : 0;
}

bool PlaythroughState::HasMember(const std::string& name) {
    const Profile* profile = host::Find<Profile>();
    if (!profile) return false;
    const std::vector<std::string> members = profile->getTeamMembers();
    return std::find(members.begin(), members.end(), name) != members.end();
}

bool PlaythroughState::Chance(int percent) { return host::Random::Range(0, 100) < percent; }

namespace StoryMemory {

void Apply(const NodeMemory& memory) {
    if (memory.effects.empty()) return;
    if (DataBank::StoryRecord::IsFinished(memory.nodeId, memory.situationId)) return;
    DataBank::StoryStep step;
    // Kept here as well: while the storage waits, the step's rows are recorded, not readable.
    std::map<std::string, long long> values;
    for (const MarkEffect& effect : memory.effects) {
        auto [it, fresh] = values.try_emplace(effect.name, 0);
        if (fresh) it->second = DataBank::MemoryRecord::Mark(effect.name);
        const long long before = it->second;
        const long long after = effect.add ? before + effect.value : effect.value;
        if (after == before) continue;
        it->second = after;
        DataBank::MemoryRecord::WriteMark(memory.situationId, effect.name, after);
        Transcript::Write("memory", {{"name", effect.name}, {"value", after}});
    }
    step.Commit();
}

bool Holds(const std::string& text) {
    // Parsed once per text; a text that does not parse stays none and is reported only once.
    static std::map<std::string, std::optional<Condition>> parsed;
    auto it = parsed.find(text);
    if (it == parsed.end()) {
        std::optional<Condition> condition;
        try {
            condition = Condition::Parse(text);
        } catch (const ConditionError& e) {
            host::Log::Error("Story condition \"" + text + "\" does not read (" + e.what() + " at " +
                             std::to_string(e.offset) + "); it counts as false");
        }
        it = parsed.emplace(text, std::move(condition)).first;
    }
    if (!it->second) return false;
    PlaythroughState state;
    return it->second->Evaluate(state);
}

}  // namespace StoryMemory
