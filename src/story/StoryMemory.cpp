/*
 * Keeps a playthrough's marks and answers conditions about it. Holds parses a condition text once
 * and evaluates it against a PlaythroughState, which reads marks from the database and money and
 * members from the Profile. Chance terms go through Draw, which hashes the kept seed, the place
 * and a running draw number, so no generator state has to be saved. Apply is the writing side: it
 * changes marks inside a StoryStep and ends with its Commit.
 */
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

// With no Profile in the scene a condition sees 0 cents, 0 members and no names, so it still
// evaluates.
long long PlaythroughState::BalanceCents() {
    const Profile* profile = host::Find<Profile>();
    return profile ? profile->getAmountInBank() : 0;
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

namespace {

// FNV-1a over the seed, the place and the draw's number, then a final mix: the same question at
// the same place of the same playthrough always gets the same answer.
uint64_t Mix(uint32_t seed, const std::string& where, int draw) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    // Bytes are taken by shifting, low byte first, so the result does not depend on the machine's
    // byte order.
    for (int i = 0; i < 4; ++i) add(static_cast<unsigned char>(seed >> (8 * i)));
    for (char c : where) add(static_cast<unsigned char>(c));
    for (int i = 0; i < 4; ++i) add(static_cast<unsigned char>(uint32_t(draw) >> (8 * i)));
    // The low bits of each product depend only on low bits of its input; the shifts bring the high
    // half down before Chance takes its remainder.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

}  // namespace

bool PlaythroughState::Chance(int percent) {
    // The remainder is 0 to 99, so 30 holds for 0 to 29, 0 never holds and 100 always does. Each
    // call uses up one draw number, so two chance terms in one condition differ.
    return int(StoryMemory::Draw(m_where, m_draws++) % 100) < percent;
}

namespace StoryMemory {

void Apply(const NodeMemory& memory) {
    if (memory.effects.empty()) return;
    // Effects have to be applied before the node is recorded as finished, since a readable record
    // ends the call here.
    if (DataBank::StoryRecord::IsFinished(memory.nodeId, memory.situationId)) return;
    DataBank::StoryStep step;
    // Kept here as well: while the storage waits, the step's rows are recorded, not readable.
    std::map<std::string, long long> values;
    for (const MarkEffect& effect : memory.effects) {
        auto [it, fresh] = values.try_emplace(effect.name, 0);
        // Only the first effect on a name reads the database. With a mark at 2, `add 3` then `add
        // 1` writes 5 and then 6.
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

uint32_t ChanceSeed() {
    // A seed above the int range is stored as a negative number; the cast back restores the same
    // 32 bits.
    if (std::optional<int> kept = DataBank::StoryRecord::GetValue("ChanceSeed")) return uint32_t(*kept);
    const uint32_t seed = host::Random::SeedValue();
    DataBank::StoryRecord::SetValue("ChanceSeed", int(seed));
    return seed;
}

uint64_t Draw(const std::string& where, int draw) { return Mix(ChanceSeed(), where, draw); }

bool Holds(const std::string& text, const std::string& where) {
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
    // A new state starts at draw 0, so conditions asked at the same place share their draws;
    // independent luck needs a different `where`.
    PlaythroughState state(where);
    return it->second->Evaluate(state);
}

}  // namespace StoryMemory
