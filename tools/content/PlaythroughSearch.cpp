/*
 * Plays a profile through to find its possible endings, their chances, the situations that get
 * skipped and the replies that never pay off. Exact carries a weighted set of states through the
 * clusters in order, while Sample follows one random path. Both start situations through Begin,
 * which checks the condition and passes on to Play, whose results are remembered per situation and
 * state. Walk then follows the nodes, splitting at replies and chance terms. If the exact search
 * passes its state limit, SearchPlaythroughs drops it and samples with a new Search.
 */
#include "PlaythroughSearch.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>

#include "StoryAnalyzer.h"
#include "story/Condition.h"

namespace content {

namespace {

// What the story remembers between two moments of a playthrough.
struct PlayState {
    // States are map keys, so all three fields take part in the ordering; leaving one out would
    // merge playthroughs that can still part ways.
    int64_t balance = 0;         // cents, as the bank shows it
    // A count rather than a flag, because members with the same shown name share a slot.
    std::vector<int> circle;     // how often each member is in the circle, by member slot
    std::vector<int64_t> marks;  // by mark slot; 0 until set
    bool operator<(const PlayState& o) const {
        return std::tie(balance, circle, marks) < std::tie(o.balance, o.circle, o.marks);
    }
    bool operator==(const PlayState& o) const = default;
    int Members() const {
        int n = 0;
        for (int c : circle) n += c;
        return n;
    }
};

using Outcomes = std::vector<std::pair<PlayState, double>>;

// Thrown by Add and Play once their shared count passes the limit; SearchPlaythroughs catches it.
struct TooManyStates {};

// A chance term the evaluation reached beyond the draws it was given.
struct NeedDraw {
    int percent;
};

// Answers a condition from one state; chance terms take the given draws in turn.
class StateReader : public ConditionState {
public:
    // Keeps references only, so the state, the slot maps and the draws must outlive the reader.
    StateReader(const PlayState& s, const std::map<std::string, size_t>& marks,
                const std::map<std::string, size_t>& members, const std::vector<bool>& draws)
        : m_s(s), m_marks(marks), m_members(members), m_draws(draws) {}
    long long Mark(const std::string& name) override {
        auto it = m_marks.find(name);
        return it == m_marks.end() ? 0 : m_s.marks[it->second];
    }
    long long BalanceCents() override { return m_s.balance; }
    long long Members() override { return m_s.Members(); }
    bool HasMember(const std::string& name) override {
        auto it = m_members.find(name);
        return it != m_members.end() && m_s.circle[it->second] > 0;
    }
    bool Chance(int percent) override {
        // Each reader starts again at the first draw, so a repeated evaluation gets the same
        // answers up to the point where it stopped before.
        if (m_used < m_draws.size()) return m_draws[m_used++];
        throw NeedDraw{percent};
    }

private:
    const PlayState& m_s;
    const std::map<std::string, size_t>& m_marks;
    const std::map<std::string, size_t>& m_members;
    const std::vector<bool>& m_draws;
    size_t m_used = 0;
};

// Per choice node: whether each reply has been never better than the other wherever it was met.
struct ChoiceRecord {
    const Situation* situation = nullptr;
    bool reached = false;
    // Both start true and can only turn false: one counterexample settles it for good.
    bool notBetter[2] = {true, true};
};

class Search {
public:
    // Gives every mark and member a slot before any state exists. Start sizes its vectors from the
    // slot counts, and Finish looks slots up with at(), which throws on an unknown name, so names
    // must not be added later.
    Search(const Story& story, const Profile& profile, size_t maxStates)
        : m_story(story), m_profile(profile), m_maxStates(maxStates) {
        for (const Situation& s : profile.situations) {
            AddCondition(s.when);
            for (const Node& n : s.nodes) {
                for (const Effect& e : n.effects) MarkSlot(e.name.text);
                for (const Alternative& a : n.alternatives) AddCondition(a.condition);
                if (n.circle && n.circle->action != CircleAction::Message)
                    MemberSlot(ShownName(n.circle->member.text));
            }
        }
        for (const Field& id : profile.circle) MemberSlot(ShownName(id.text));
        for (const Cluster& c : profile.clusters) {
            std::vector<const Situation*> list;
            // The opening goes in first because index 0 is played first in its cluster; an id that
            // finds no situation is left out.
            if (const Situation* s = FindSituation(profile, c.opening.text)) list.push_back(s);
            for (const Field& f : c.situations)
                if (const Situation* s = FindSituation(profile, f.text)) list.push_back(s);
            m_clusters.push_back(list);
        }
    }

    PlayState Start() const {
        PlayState s;
        // The starting bank is in whole units, the balance in cents: 250 becomes 25000.
        s.balance = m_profile.initialBank * 100;
        s.circle.assign(m_memberSlots.size(), 0);
        s.marks.assign(m_markSlots.size(), 0);
        for (const Field& id : m_profile.circle) ++s.circle[m_memberSlots.at(ShownName(id.text))];
        return s;
    }

    // Exact: the distribution of the final states; throws TooManyStates past the bound.
    std::map<PlayState, double> Exact() {
        std::map<PlayState, double> states{{Start(), 1.0}};
        for (const auto& cluster : m_clusters) {
            if (cluster.empty()) continue;
            // With three situations, the first gives bit set 001. Each of the other two then
            // follows with half the weight, giving 011 and 101, and both orders meet again in 111.
            // Orders that lead to the same set and state are added up instead of being followed
            // separately.
            const size_t n = cluster.size();
            // layers[k]: the situations done so far (a bit each) and the state, after k of them.
            std::vector<std::map<std::pair<uint32_t, PlayState>, double>> layers(n + 1);
            for (auto& [s, p] : states)
                for (auto& [after, q] : Begin(*cluster[0], s, p)) Add(layers[1], {1u, after}, p * q);
            for (size_t k = 1; k < n; ++k)
                for (auto& [key, p] : layers[k]) {
                    const double pick = p / double(n - k);  // the scheduler picks among the rest alike
                    for (size_t j = 1; j < n; ++j) {
                        if (key.first & (1u << j)) continue;
                        for (auto& [after, q] : Begin(*cluster[j], key.second, pick))
                            Add(layers[k + 1], {key.first | (1u << j), after}, pick * q);
                    }
                }
            states.clear();
            // The bit set is full for every entry by now, so it is dropped and only the states go
            // on to the next cluster.
            for (auto& [key, p] : layers[n]) states[key.second] += p;
        }
        return states;
    }

    // One playthrough with random replies, orders and chances; the skipped situations are counted.
    PlayState Sample(std::mt19937_64& random) {
        PlayState s = Start();
        for (const auto& cluster : m_clusters) {
            std::vector<size_t> rest;
            for (size_t j = 1; j < cluster.size(); ++j) rest.push_back(j);
            // Position 0 is the opening; the rest are drawn without repeats, with equal chances,
            // as in Exact.
            for (size_t k = 0; k < cluster.size(); ++k) {
                size_t j = 0;
                if (k > 0) {
                    size_t at = std::uniform_int_distribution<size_t>(0, rest.size() - 1)(random);
                    j = rest[at];
                    rest.erase(rest.begin() + long(at));
                }
                s = Pick(Begin(*cluster[j], s, 1.0), random);
            }
        }
        return s;
    }

    // Needs at least one outcome. Rounding can leave the sum slightly under 1, so a draw above it
    // falls to the last outcome.
    static PlayState Pick(const Outcomes& outcomes, std::mt19937_64& random) {
        double r = std::uniform_real_distribution<double>(0, 1)(random), sum = 0;
        for (auto& [s, p] : outcomes) {
            sum += p;
            if (r < sum) return s;
        }
        return outcomes.back().first;
    }

    // The money that decides the ending: the balance plus a fixed amount for each member still in
    // the circle.
    int64_t FinalMoney(const PlayState& s) const { return s.balance + kHelpCentsPerMember * s.Members(); }

    std::vector<SituationSkip> Skips() const {
        std::vector<SituationSkip> list;
        for (const auto& cluster : m_clusters)
            for (const Situation* s : cluster)
                if (!s->when.Empty()) {
                    auto it = m_skips.find(s);
                    // A conditional situation that was never started is still listed, with zero
                    // chance and neither flag set.
                    SituationSkip skip{s->id.text, s, 0, false, false};
                    if (it != m_skips.end()) skip = it->second;
                    skip.id = s->id.text;
                    skip.situation = s;
                    list.push_back(skip);
                }
        return list;
    }

    std::vector<DominatedChoice> Dominated() const {
        std::vector<DominatedChoice> list;
        for (const Situation& s : m_profile.situations)
            for (const Node& n : s.nodes) {
                auto it = m_choices.find(&n);
                if (it == m_choices.end() || !it->second.reached) continue;
                const ChoiceRecord& r = it->second;
                // If neither reply is ever better than the other, they come to the same in all
                // that is compared. Such a pair is listed once, under the first reply, instead of
                // once in each direction.
                bool same = r.notBetter[0] && r.notBetter[1];
                for (size_t i = 0; i < 2; ++i)
                    if (r.notBetter[i] && (!same || i == 0))
                        list.push_back(
                            {s.id.text, n.id.text, ChoiceLabel(s, n, i), ChoiceLabel(s, n, 1 - i), same});
            }
        return list;
    }

    const std::vector<std::string>& MarkNames() const { return m_markNames; }
    size_t StatesSeen() const { return m_seen; }

    // A situation started from `s`: skipped when its condition is false, else played. `weight`
    // is the chance of getting to this start, for the skip figures.
    Outcomes Begin(const Situation& sit, const PlayState& s, double weight) {
        if (sit.when.Empty()) return Play(sit, s);
        Outcomes out;
        // The skip figures are kept here and not in Play, because Play returns remembered results,
        // and a repeated start must still add its weight.
        for (auto [holds, p] : Evaluate(sit.when, s)) {
            SituationSkip& skip = m_skips[&sit];
            if (holds) {
                skip.canPlay = true;
                for (auto& [after, q] : Play(sit, s)) out.push_back({after, p * q});
            } else {
                skip.canSkip = true;
                // A start reached with chance 0.5 whose condition fails with chance 0.4 adds 0.2.
                skip.probability += weight * p;
                out.push_back({s, p});
            }
        }
        return out;
    }

    void Add(std::map<std::pair<uint32_t, PlayState>, double>& layer, std::pair<uint32_t, PlayState> key,
             double p) {
        auto [it, fresh] = layer.try_emplace(std::move(key), 0.0);
        it->second += p;
        // Only a new key counts towards the limit; more weight on a known one costs no memory.
        if (fresh && ++m_seen > m_maxStates) throw TooManyStates{};
    }

private:
    // Circle slots go by shown name, since that is also how conditions name members.
    std::string ShownName(const std::string& id) const {
        const Member* m = FindMember(m_story, id);
        return m ? m->name.text : id;
    }

    // A mark's slot is also its index in m_markNames, so both must grow together.
    size_t MarkSlot(const std::string& name) {
        auto [it, fresh] = m_markSlots.emplace(name, m_markNames.size());
        if (fresh) m_markNames.push_back(name);
        return it->second;
    }
    size_t MemberSlot(const std::string& name) {
        return m_memberSlots.emplace(name, m_memberSlots.size()).first->second;
    }

    void AddCondition(const ConditionField& f) {
        if (f.Empty()) return;
        try {
            auto c = std::make_shared<Condition>(Condition::Parse(f.text));
            for (const std::string& m : c->MarksRead()) {
                MarkSlot(m);
                m_readMarks.insert(m);
            }
            for (const std::string& m : c->MembersNamed()) MemberSlot(m);
            // Notes whether the balance or the circle is read anywhere, which NeverBetter needs
            // before it may ignore a difference.
            Reads(c->Root());
            // Stored by the field's address, so the story must stay in place, unchanged, while the
            // search lives.
            m_conditions[&f] = c;
        } catch (const ConditionError&) {
            // Reported by the checker; the game counts it as false.
        }
    }

    void Reads(const Condition::Node& n) {
        if (n.kind == Condition::Kind::Balance) m_readsBalance = true;
        if (n.kind == Condition::Kind::Members || n.kind == Condition::Kind::Member) m_readsCircle = true;
        for (const auto& child : n.children) Reads(child);
    }

    // Every way the condition can come out from `s`, with its probability.
    std::vector<std::pair<bool, double>> Evaluate(const ConditionField& f, const PlayState& s) {
        auto it = m_conditions.find(&f);
        // A condition that could not be parsed has no entry and is false with certainty.
        if (it == m_conditions.end()) return {{false, 1.0}};
        std::vector<std::pair<bool, double>> out;
        std::vector<bool> draws;
        std::function<void(double)> explore = [&](double p) {
            StateReader reader(s, m_markSlots, m_memberSlots, draws);
            try {
                out.push_back({it->second->Evaluate(reader), p});
            } catch (const NeedDraw& need) {
                // The evaluation ran out of draws, so it is repeated with this term true and then
                // false. A 30 percent term splits 1.0 into 0.3 and 0.7; a second term of 50
                // percent reached after a true first one splits the 0.3 into 0.15 and 0.15.
                draws.push_back(true);
                explore(p * need.percent / 100.0);
                draws.back() = false;
                explore(p * (100 - need.percent) / 100.0);
                draws.pop_back();
            }
        };
        explore(1.0);
        return out;
    }

    Outcomes Play(const Situation& sit, const PlayState& s) {
        auto key = std::make_pair(&sit, s);
        auto it = m_played.find(key);
        // The outcome depends only on the situation and the state it starts in, so it is worked
        // out once. The choice records were updated on that first walk and would not change on
        // another.
        if (it != m_played.end()) return it->second;
        Outcomes out = sit.nodes.empty() ? Outcomes{{s, 1.0}} : Walk(sit, sit.nodes.front(), s, 0);
        if (++m_seen > m_maxStates) throw TooManyStates{};
        m_played.emplace(std::move(key), out);
        return out;
    }

    // Applies what a node changes to the state: bank, circle, then marks.
    void Finish(const Node& n, PlayState& s) {
        if (n.bank) s.balance += n.bank->cents;
        if (n.circle && n.circle->action != CircleAction::Message) {
            int& count = s.circle[m_memberSlots.at(ShownName(n.circle->member.text))];
            // Leaving stops at zero, so a member who is not in the circle cannot push the count
            // below it.
            count = n.circle->action == CircleAction::Join ? count + 1 : std::max(0, count - 1);
        }
        for (const Effect& e : n.effects) {
            int64_t& mark = s.marks[m_markSlots.at(e.name.text)];
            // Effects run in their listed order: setting 5 and then adding 2 gives 7, the other
            // way round gives 5.
            mark = e.add ? mark + e.value : e.value;
        }
    }

    // The rest of the situation from node `n`, entered in state `s`.
    Outcomes Walk(const Situation& sit, const Node& n, PlayState s, int depth) {
        // The node's own changes come first, so the conditions on its alternatives already see
        // them.
        Finish(n, s);
        // A path without repeats has no more nodes than the situation, so a greater depth means a
        // loop; it is cut there and the state reached counts as the outcome.
        if (n.endsSituation || n.next.empty() || depth > int(sit.nodes.size())) return {{s, 1.0}};
        if (n.next.size() == 1) return FollowUp(sit, n, 0, s, depth);
        // From here on a node is taken to have two replies. Both are followed from the same state,
        // so their outcomes can be compared directly.
        Outcomes options[2] = {FollowUp(sit, n, 0, s, depth), FollowUp(sit, n, 1, s, depth)};
        ChoiceRecord& r = m_choices[&n];
        r.situation = &sit;
        r.reached = true;
        for (size_t i = 0; i < 2; ++i)
            if (r.notBetter[i]) r.notBetter[i] = NeverBetter(options[i], options[1 - i]);
        Outcomes out;
        for (const Outcomes& o : options)
            for (auto& [after, p] : o) out.push_back({after, p / 2});
        return Merge(out);
    }

    Outcomes FollowUp(const Situation& sit, const Node& n, size_t position, const PlayState& s, int depth) {
        std::vector<const Alternative*> alternatives;
        for (const Alternative& a : n.alternatives)
            if (a.position == position) alternatives.push_back(&a);
        return TryAlternatives(sit, n, position, alternatives, 0, s, depth);
    }

    Outcomes TryAlternatives(const Situation& sit, const Node& n, size_t position,
                             const std::vector<const Alternative*>& alternatives, size_t k,
                             const PlayState& s, int depth) {
        // No alternative held, so the reply's normal next node is used.
        if (k == alternatives.size()) return Go(sit, n.next[position].text, false, s, depth);
        Outcomes out;
        for (auto [holds, p] : Evaluate(alternatives[k]->condition, s)) {
            // The first alternative that holds wins. With chances of 30 and 50 percent, the first
            // gets 0.3, the second 0.7 × 0.5 = 0.35, and the normal way on the remaining 0.35.
            Outcomes o = holds ? Go(sit, alternatives[k]->next.text, alternatives[k]->toEnd, s, depth)
                               : TryAlternatives(sit, n, position, alternatives, k + 1, s, depth);
            for (auto& [after, q] : o) out.push_back({after, p * q});
        }
        return Merge(out);
    }

    Outcomes Go(const Situation& sit, const std::string& id, bool toEnd, const PlayState& s, int depth) {
        const Node* target = toEnd ? nullptr : FindNode(sit, id);
        // Going to the end, or to an id that finds no node, finishes the situation with the state
        // as it is.
        if (!target) return {{s, 1.0}};
        return Walk(sit, *target, s, depth + 1);
    }

    // Adds up the chances of equal states, which keeps the lists short when branches come together
    // again.
    static Outcomes Merge(const Outcomes& list) {
        std::map<PlayState, double> merged;
        for (auto& [s, p] : list) merged[s] += p;
        return Outcomes(merged.begin(), merged.end());
    }

    // Taking `a` is never better than taking `b`, whatever comes after: less or as much money, a
    // circle no larger member by member, and nothing a later condition reads that could make the
    // two playthroughs part ways. Only what can be proved is claimed.
    bool NeverBetter(const Outcomes& a, const Outcomes& b) const {
        // Every outcome of one is held against every outcome of the other, whatever their chances.
        // If `a` can give 500 or 900 and `b` gives 700, the 900 already disproves the claim.
        for (auto& [x, p] : a)
            for (auto& [y, q] : b) {
                if (x.balance > y.balance || (m_readsBalance && x.balance != y.balance)) return false;
                for (size_t i = 0; i < x.circle.size(); ++i)
                    if (x.circle[i] > y.circle[i] || (m_readsCircle && x.circle[i] != y.circle[i]))
                        return false;
                // Marks that no condition reads may differ, as they cannot change what happens
                // later.
                for (size_t i = 0; i < x.marks.size(); ++i)
                    if (m_readMarks.count(m_markNames[i]) && x.marks[i] != y.marks[i]) return false;
            }
        return true;
    }

    const Story& m_story;
    const Profile& m_profile;
    size_t m_maxStates;
    // Counts both new layer entries in Exact and situations worked out in Play.
    size_t m_seen = 0;
    std::vector<std::vector<const Situation*>> m_clusters;
    std::map<std::string, size_t> m_markSlots, m_memberSlots;
    std::vector<std::string> m_markNames;
    std::set<std::string> m_readMarks;  // by situation conditions and alternatives
    bool m_readsBalance = false, m_readsCircle = false;
    std::map<const ConditionField*, std::shared_ptr<Condition>> m_conditions;
    std::map<std::pair<const Situation*, PlayState>, Outcomes> m_played;
    std::map<const Node*, ChoiceRecord> m_choices;
    std::map<const Situation*, SituationSkip> m_skips;
};

// Reduces the final states to money limits, ending chances and the values each mark can end with.
// The weights in `finals` should add up to 1, and `f` should be fresh, since chances and marks are
// added to it.
void Summarise(const Search& search, const std::map<PlayState, double>& finals, PlaythroughFigures& f) {
    bool first = true;
    std::vector<std::set<int64_t>> values(search.MarkNames().size());
    for (auto& [s, p] : finals) {
        int64_t money = search.FinalMoney(s);
        if (first || money < f.lowestCents) f.lowestCents = money;
        if (first || money > f.highestCents) f.highestCents = money;
        first = false;
        // Exactly zero still counts as a good ending.
        if (money >= 0) {
            f.goodEnding = true;
            f.goodProbability += p;
        } else {
            f.badEnding = true;
        }
        for (size_t i = 0; i < values.size(); ++i) values[i].insert(s.marks[i]);
    }
    for (size_t i = 0; i < values.size(); ++i)
        f.marks.push_back({search.MarkNames()[i], std::vector<int64_t>(values[i].begin(), values[i].end())});
    std::sort(f.marks.begin(), f.marks.end(), [](auto& a, auto& b) { return a.name < b.name; });
}

}  // namespace

// Tries the exact search first; the inner scope frees its tables before sampling begins.
PlaythroughFigures SearchPlaythroughs(const Story& story, const Profile& profile, size_t maxStates,
                                      size_t samples) {
    PlaythroughFigures f;
    {
        Search search(story, profile, maxStates);
        try {
            std::map<PlayState, double> finals = search.Exact();
            Summarise(search, finals, f);
            f.skips = search.Skips();
            f.dominated = search.Dominated();
            f.states = search.StatesSeen();
            return f;
        } catch (const TooManyStates&) {
        }
    }
    // Too many states to weigh: sample playthroughs of a random player instead.
    f = PlaythroughFigures{};
    f.exact = false;
    f.samples = samples;
    // With no samples there is nothing to summarise, and the divisions below would have a zero
    // divisor.
    if (samples == 0) return f;
    // The largest possible limit, so sampling is not stopped by the state count. The new object
    // also starts with empty skip and choice records.
    Search search(story, profile, size_t(-1));
    // A fixed seed, so repeated runs of the same program on the same story report the same
    // figures.
    std::mt19937_64 random(20240917);
    std::map<PlayState, double> finals;
    for (size_t i = 0; i < samples; ++i) finals[search.Sample(random)] += 1.0 / double(samples);
    Summarise(search, finals, f);
    f.skips = search.Skips();
    // Every sampled situation was walked through both replies of each choice from where the sample
    // stood, so a reply named here was never better wherever a sample met it.
    f.dominated = search.Dominated();
    // Each sample added the chance of the skip it met.
    for (SituationSkip& skip : f.skips) skip.probability /= double(samples);
    return f;
}

}  // namespace content
