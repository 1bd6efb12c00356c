#include "PlaythroughSearch.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>

#include "StoryAnalyzer.h"
#include "story/Condition.h"

namespace content {

namespace {

// What the story remembers between two situations, packed flat: each member's count, the members
// no later situation touches (counted together), every mark, and for the continuity checks the
// change that last moved each member. The last slot holds the situations of a cluster already
// played while they are weighed in every order. The balance is kept apart, as a histogram per key:
// most situations never read it.
using Key = std::vector<int32_t>;

struct KeyHash {
    size_t operator()(const Key& key) const {
        uint64_t h = 1469598103934665603ull;
        for (int32_t v : key) {
            h = (h ^ uint32_t(v)) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        return size_t(h);
    }
};

// The playthroughs that reach one key with one balance, or with balances no later comparison can
// tell apart: their probability and the lowest and highest of those balances.
struct Mass {
    double p = 0;
    int64_t lo = 0, hi = 0;
    void Join(const Mass& o) {
        p += o.p;
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
    }
    Mass Shifted(int64_t delta, double q) const { return {p * q, lo + delta, hi + delta}; }
};
// Balance in cents (or its class) and the playthroughs there, by balance once gathered.
using Histogram = std::vector<std::pair<int64_t, Mass>>;

// Entries of one balance made one, in order of balance.
void Gather(Histogram& h) {
    std::sort(h.begin(), h.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t out = 0;
    for (size_t i = 0; i < h.size(); ++i)
        if (out > 0 && h[out - 1].first == h[i].first)
            h[out - 1].second.Join(h[i].second);
        else
            h[out++] = h[i];
    h.resize(out);
}
// The balances a condition may be asked of: one balance, or a range where only bounds are known.
using Range = std::optional<std::pair<int64_t, int64_t>>;

Range Exactly(int64_t balance) { return std::pair{balance, balance}; }
using Layer = std::unordered_map<Key, Histogram, KeyHash>;

// One way a situation can end from a given start: the key it leaves, the money it moved, its odds.
struct Outcome {
    Key key;
    int64_t delta = 0;
    double p = 1;
    std::vector<std::pair<const Node*, int>> taken;  // the choices on the way, when traced
    bool skipped = false;                            // the situation's condition was false
};
using Outcomes = std::vector<Outcome>;

// Thrown by Add and Play once their shared count passes the limit; SearchPlaythroughs catches it.
struct TooManyStates {};

// States the outer bounds may hold at once after the weighing gave up, each with its two balances
// and what the orders of its cluster remember of it.
constexpr size_t kMaxBoundsStates = 2000000;

// What the weighing may hold at once (layers and memo) before it gives up for the outer bounds.
constexpr size_t kMaxSearchBytes = size_t(420) << 20;

// Balances are weighed by class only where the points that cut them into classes are this few.
constexpr size_t kMaxClassPoints = 200000;

// What one situation reads and changes, to tell which situations of a cluster must be weighed in
// every order they can come in and which can be played in any one order.
struct Touch {
    std::set<size_t> readMarks, writtenMarks, setMarks;  // set: overwritten, so not commutative
    std::set<size_t> readMembers, joined, left;
    bool readsBalance = false, writesBalance = false;
    bool asksBalance = false;  // a condition reads the balance, even where the order is not weighed
    bool readsMemberCount = false, changesCircle = false;
};

template <class T>
bool Meet(const std::set<T>& a, const std::set<T>& b) {
    for (const T& x : a)
        if (b.count(x)) return true;
    return false;
}

bool Interact(const Touch& a, const Touch& b) {
    return (a.readsBalance && b.writesBalance) || (b.readsBalance && a.writesBalance) ||
           (a.readsMemberCount && b.changesCircle) || (b.readsMemberCount && a.changesCircle) ||
           Meet(a.readMarks, b.writtenMarks) || Meet(b.readMarks, a.writtenMarks) ||
           Meet(a.setMarks, b.writtenMarks) || Meet(b.setMarks, a.writtenMarks) ||
           Meet(a.readMembers, b.joined) || Meet(a.readMembers, b.left) || Meet(b.readMembers, a.joined) ||
           Meet(b.readMembers, a.left) || Meet(a.joined, b.left) || Meet(b.joined, a.left);
}

// Per choice node: whether each reply has been never better than the other wherever it was met.
struct ChoiceRecord {
    bool reached = false;
    // Both start true and can only turn false: one counterexample settles it for good.
    bool notBetter[2] = {true, true};
};

class Search {
public:
    // With `bounds`, only what can happen is searched: per key the lowest and highest balance, no
    // odds, every cluster's situations in one order. It grows with the keys, not the balances.
    Search(const Story& story, const Profile& profile, const SearchOptions& options, bool bounds = false)
        : m_story(story), m_profile(profile), m_options(options), m_bounds(bounds) {
        for (const Field& id : profile.circle) MemberSlot(ShownName(id.text));
        for (const Situation& s : profile.situations) {
            AddCondition(s.when);
            for (const Node& n : s.nodes) {
                for (const Effect& e : n.effects) MarkSlot(e.name.text);
                for (const Alternative& a : n.alternatives) AddCondition(a.condition);
                if (n.circle && n.circle->action != CircleAction::Message)
                    MemberSlot(ShownName(n.circle->member.text));
            }
        }
        for (const EpilogueLine& line : profile.epilogue) AddCondition(line.condition);
        m_markBase = m_memberNames.size() + 1;
        m_causeBase = m_markBase + m_markNames.size();
        m_size = m_causeBase + (options.continuity ? m_memberNames.size() : 0) + 1;
        for (const Cluster& c : profile.clusters) {
            std::vector<const Situation*> list;
            if (const Situation* s = FindSituation(profile, c.opening.text)) list.push_back(s);
            for (const Field& f : c.situations)
                if (const Situation* s = FindSituation(profile, f.text)) list.push_back(s);
            m_clusters.push_back(list);
        }
        for (const Situation& s : profile.situations) m_touch[&s] = TouchOf(s);
        Plan();
    }

    Key StartKey() const {
        Key key(m_size, 0);
        for (const Field& id : m_profile.circle) ++key[m_memberSlots.at(ShownName(id.text))];
        return key;
    }
    int64_t StartBalance() const { return m_profile.initialBank * 100; }

    // The distribution of the final states over every way the playthrough can go.
    Layer Exact() {
        const int64_t start = StartBalance();
        Layer layer{{StartKey(), {{start, {1.0, start, start}}}}};
        for (size_t at = 0; at < m_plan.size(); ++at) {
            layer = Step(std::move(layer), m_plan[at]);
            layer = Settle(layer, at);
            Quantize(layer, at + 1);
        }
        return layer;
    }

    // One playthrough with random replies, orders and chances.
    std::pair<Key, int64_t> Sample(std::mt19937_64& random) {
        Key key = StartKey();
        int64_t balance = StartBalance();
        for (const auto& cluster : m_clusters) {
            std::vector<const Situation*> order(cluster.begin(), cluster.end());
            if (order.size() > 2) std::shuffle(order.begin() + 1, order.end(), random);
            for (const Situation* s : order) {
                Outcomes out = Begin(*s, key, Exactly(balance), 1.0);
                double r = std::uniform_real_distribution<double>(0, 1)(random), sum = 0;
                const Outcome* pick = &out.back();
                for (const Outcome& o : out)
                    if (r < (sum += o.p)) {
                        pick = &o;
                        break;
                    }
                key = pick->key;
                balance += pick->delta;
            }
        }
        return {key, balance};
    }

    int Members(const Key& key) const {
        int n = 0;
        for (size_t i = 0; i < m_markBase; ++i) n += key[i];
        return n;
    }
    int64_t FinalMoney(const Key& key, int64_t balance) const {
        return balance + kHelpCentsPerMember * Members(key);
    }

    std::vector<SituationSkip> Skips(double scale) const {
        std::vector<SituationSkip> list;
        for (const auto& cluster : m_clusters)
            for (const Situation* s : cluster)
                if (!s->when.Empty()) {
                    SituationSkip skip{s->id.text, s, 0, false, false};
                    if (auto it = m_skips.find(s); it != m_skips.end()) skip = it->second;
                    skip.id = s->id.text;
                    skip.situation = s;
                    skip.probability *= scale;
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

    std::vector<ContinuityProblem> Problems() const {
        std::vector<ContinuityProblem> list;
        for (const Situation& s : m_profile.situations)
            for (const Node& n : s.nodes)
                if (auto it = m_problems.find(&n); it != m_problems.end()) list.push_back(it->second);
        return list;
    }

    // Every value each mark can have at the end, from what was kept when it was let go and what
    // the final states hold.
    std::vector<MarkValues> Marks(const Layer& finals) {
        for (auto& [key, hist] : finals)
            for (size_t i = 0; i < m_markNames.size(); ++i)
                if (!m_settled[i]) m_endValues[i].insert(key[m_markBase + i]);
        std::vector<MarkValues> list;
        for (size_t i = 0; i < m_markNames.size(); ++i)
            list.push_back(
                {m_markNames[i], std::vector<int64_t>(m_endValues[i].begin(), m_endValues[i].end())});
        std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
        return list;
    }

    size_t StatesSeen() const { return m_seen; }

    int32_t MarkValue(const Key& key, const std::string& name) const {
        auto it = m_markSlots.find(name);
        return it == m_markSlots.end() ? 0 : key[m_markBase + it->second];
    }
    bool HasMember(const Key& key, const std::string& name) const {
        auto it = m_memberSlots.find(name);
        return it != m_memberSlots.end() && key[it->second] > 0;
    }

private:
    // Circle slots go by shown name, since that is also how conditions name members.
    std::string ShownName(const std::string& id) const {
        const Member* m = FindMember(m_story, id);
        return m ? m->name.text : id;
    }

    size_t MarkSlot(const std::string& name) {
        auto [it, fresh] = m_markSlots.emplace(name, m_markNames.size());
        if (fresh) m_markNames.push_back(name);
        return it->second;
    }
    size_t MemberSlot(const std::string& name) {
        auto [it, fresh] = m_memberSlots.emplace(name, m_memberNames.size());
        if (fresh) m_memberNames.push_back(name);
        return it->second;
    }

    void AddCondition(const ConditionField& f) {
        if (f.Empty()) return;
        try {
            auto c = std::make_shared<Condition>(Condition::Parse(f.text));
            for (const std::string& m : c->MarksRead()) MarkSlot(m);
            for (const std::string& m : c->MembersNamed()) MemberSlot(m);
            m_conditions[&f] = c;
        } catch (const ConditionError&) {
            // Reported by the checker; the game counts it as false.
        }
    }

    static void Reads(const Condition::Node& n, Touch& t, const std::map<std::string, size_t>& marks,
                      const std::map<std::string, size_t>& members) {
        if (n.kind == Condition::Kind::Balance) t.readsBalance = t.asksBalance = true;
        if (n.kind == Condition::Kind::Members) t.readsMemberCount = true;
        if (n.kind == Condition::Kind::Mark && marks.count(n.name)) t.readMarks.insert(marks.at(n.name));
        if (n.kind == Condition::Kind::Member && members.count(n.name))
            t.readMembers.insert(members.at(n.name));
        for (const auto& child : n.children) Reads(child, t, marks, members);
    }

    void ReadCondition(const ConditionField& f, Touch& t) {
        if (auto it = m_conditions.find(&f); it != m_conditions.end())
            Reads(it->second->Root(), t, m_markSlots, m_memberSlots);
    }

    Touch TouchOf(const Situation& s) {
        Touch t;
        ReadCondition(s.when, t);
        for (const Node& n : s.nodes) {
            for (const Alternative& a : n.alternatives) ReadCondition(a.condition, t);
            if (n.bank) t.writesBalance = true;
            for (const Effect& e : n.effects) {
                size_t slot = m_markSlots.at(e.name.text);
                t.writtenMarks.insert(slot);
                if (!e.add) t.setMarks.insert(slot);
            }
            if (n.circle && n.circle->action != CircleAction::Message) {
                size_t slot = m_memberSlots.at(ShownName(n.circle->member.text));
                t.changesCircle = true;
                (n.circle->action == CircleAction::Join ? t.joined : t.left).insert(slot);
                // A leave depends on whether the member is there; the checks ask it of joins too.
                if (n.circle->action == CircleAction::Leave || m_options.continuity)
                    t.readMembers.insert(slot);
            }
            if (m_options.continuity && !n.fromPlayer)
                if (auto it = m_memberSlots.find(SpeakerOf(n)); it != m_memberSlots.end())
                    t.readMembers.insert(it->second);
        }
        // What can happen is asked without the balance: a condition on it goes both ways.
        if (m_options.continuity || m_bounds) t.readsBalance = false;
        return t;
    }

    static std::string SpeakerOf(const Node& n) { return n.contact.text.substr(0, n.contact.text.find('#')); }

    // The order the search takes: each cluster's opening, then its groups, those that let marks go
    // before those that start new ones, so that as few marks as possible are held at once. Then
    // the last step that touches each mark and member; after it, a mark is let go (its value kept
    // for the figures) and a member counts only towards the circle's size.
    void Plan() {
        std::vector<size_t> cluster;  // of each step
        for (size_t c = 0; c < m_clusters.size(); ++c) {
            if (m_clusters[c].empty()) continue;
            m_plan.push_back({m_clusters[c][0]});
            cluster.push_back(c);
            std::vector<std::vector<const Situation*>> groups = Groups(m_clusters[c]);
            for (auto& g : groups) {
                m_plan.push_back(g);
                cluster.push_back(c);
            }
        }
        // Within a cluster, greedily: the group that lets most marks go and starts fewest first.
        auto marksOf = [&](const std::vector<const Situation*>& g) {
            std::set<size_t> marks;
            for (const Situation* s : g) {
                const Touch& t = m_touch.at(s);
                marks.insert(t.readMarks.begin(), t.readMarks.end());
                marks.insert(t.writtenMarks.begin(), t.writtenMarks.end());
            }
            return marks;
        };
        std::vector<std::set<size_t>> marks;
        for (auto& g : m_plan) marks.push_back(marksOf(g));
        for (size_t at = 0; at < m_plan.size();) {
            size_t end = at;
            while (end < m_plan.size() && cluster[end] == cluster[at]) ++end;
            for (size_t k = at + 1; k < end; ++k) {
                size_t best = k;
                long bestScore = 0;
                for (size_t g = k; g < end; ++g) {
                    long score = 0;
                    for (size_t m : marks[g]) {
                        bool before = false, later = false;
                        for (size_t o = 0; o < m_plan.size(); ++o) {
                            if (o == g || !marks[o].count(m)) continue;
                            if (o < k) before = true;
                            if (o >= k) later = true;
                        }
                        if (!later) --score;            // let go here
                        if (!before && later) ++score;  // held from here on
                    }
                    if (g == k || score < bestScore) best = g, bestScore = score;
                }
                std::swap(m_plan[k], m_plan[best]);
                std::swap(marks[k], marks[best]);
            }
            at = end;
        }
        m_markEnd.assign(m_markNames.size(), 0);
        m_memberEnd.assign(m_memberNames.size(), 0);
        m_endValues.assign(m_markNames.size(), {});
        m_settled.assign(m_markNames.size(), false);
        for (size_t at = 0; at < m_plan.size(); ++at)
            for (const Situation* s : m_plan[at]) {
                const Touch& t = m_touch.at(s);
                for (const auto* list : {&t.readMarks, &t.writtenMarks})
                    for (size_t m : *list) m_markEnd[m] = std::max(m_markEnd[m], at);
                for (const auto* list : {&t.readMembers, &t.joined, &t.left})
                    for (size_t m : *list) m_memberEnd[m] = std::max(m_memberEnd[m], at);
            }
        // Each situation of a cluster may start with the others' money moved or not: the bounds
        // of a balance it asks of cover both. Steps planned before it have moved theirs already.
        for (size_t at = 0; at < m_plan.size(); ++at)
            for (const Situation* s : m_plan[at]) {
                int64_t lo = 0, hi = 0;
                for (size_t o = 0; o < m_plan.size(); ++o) {
                    if (cluster[o] != cluster[at] || m_plan[o].front() == m_clusters[cluster[o]].front())
                        continue;
                    if (s == m_clusters[cluster[at]].front()) continue;  // the opening comes first
                    for (const Situation* t : m_plan[o]) {
                        if (t == s) continue;
                        const auto [down, up] = MoneyMoved(*t);
                        const bool before = o < at || o == at, after = o > at || o == at;
                        if (after) lo += std::min<int64_t>(0, down), hi += std::max<int64_t>(0, up);
                        if (before) lo -= std::max<int64_t>(0, up), hi -= std::min<int64_t>(0, down);
                    }
                }
                m_widen[s] = {lo, hi};
            }
        // The epilogue's lines read marks too, but change nothing: a mark's value is kept for the
        // figures when it is let go, and no situation changes it after that.
        if (!m_bounds && !m_options.samples) PlanClasses();
    }

    // Balances no later comparison can tell apart end alike: in every playthrough from them the
    // same conditions hold and the same ending comes, only the final sum differs by what they
    // differ by. Before each step, the points where some later comparison may change its answer
    // (the ending's own test included) cut the balances into such classes; a class is weighed
    // as one entry that keeps its lowest and highest true balance. The points are worked out
    // backwards from the end, as far back as they stay few.
    void PlanClasses() {
        std::map<const Situation*, MoneyShape> shapes;
        for (const auto& g : m_plan)
            for (const Situation* s : g) shapes[s] = MoneyShapeOf(*s);
        int64_t most = int64_t(m_profile.circle.size());
        for (const Situation& s : m_profile.situations)
            for (const Node& n : s.nodes)
                if (n.circle && n.circle->action == CircleAction::Join) ++most;
        std::vector<int64_t> points;
        for (int64_t m = 0; m <= most; ++m) points.push_back(-kHelpCentsPerMember * m);  // money >= 0
        Tidy(points);
        m_classes.assign(m_plan.size() + 1, std::nullopt);
        m_classes.back() = points;
        for (size_t at = m_plan.size(); at-- > 0;) {
            const auto& group = m_plan[at];
            std::vector<int64_t> all{0};
            for (const Situation* s : group) all = Plus(all, shapes[s].ends);
            std::vector<int64_t> next = Plus(points, Negated(all));
            for (const Situation* s : group) {
                if (shapes[s].points.empty()) continue;
                // The others of the group may have played before it, any of them.
                std::vector<int64_t> before{0};
                for (const Situation* o : group)
                    if (o != s) {
                        std::vector<int64_t> moved = shapes[o].ends;
                        moved.push_back(0);
                        before = Plus(before, moved);
                    }
                std::vector<int64_t> own = Plus(shapes[s].points, Negated(before));
                next.insert(next.end(), own.begin(), own.end());
            }
            Tidy(next);
            if (next.size() > kMaxClassPoints) break;
            points = std::move(next);
            m_classes[at] = points;
        }
    }

    // The money one play of a situation can move in all, and the balances at its start where one
    // of its conditions may change its answer.
    struct MoneyShape {
        std::vector<int64_t> ends, points;
    };

    MoneyShape MoneyShapeOf(const Situation& s) const {
        std::set<int64_t> ends, points;
        if (!s.when.Empty()) {
            ends.insert(0);
            ChangePoints(s.when, 0, points);
        }
        std::set<std::tuple<const Node*, int64_t, int>> seen;
        std::function<void(const Node&, int64_t, int)> walk = [&](const Node& n, int64_t arrival, int depth) {
            if (!seen.insert({&n, arrival, depth}).second) return;
            const int64_t sum = arrival + (n.bank ? n.bank->cents : 0);
            if (n.endsSituation || n.next.empty() || depth > int(s.nodes.size())) {
                ends.insert(sum);
                return;
            }
            auto go = [&](const Node* target) {
                if (target)
                    walk(*target, sum, depth + 1);
                else
                    ends.insert(sum);
            };
            for (const Alternative& a : n.alternatives) {
                ChangePoints(a.condition, sum, points);
                go(a.toEnd ? nullptr : FindNode(s, a.next.text));
            }
            for (const Field& f : n.next) go(FindNode(s, f.text));
        };
        if (s.nodes.empty())
            ends.insert(0);
        else
            walk(s.nodes.front(), 0, 0);
        return {{ends.begin(), ends.end()}, {points.begin(), points.end()}};
    }

    // Where `balance op value` may change its answer, as balances at the situation's start
    // (`moved` is what the situation has moved by then).
    void ChangePoints(const ConditionField& f, int64_t moved, std::set<int64_t>& points) const {
        auto it = m_conditions.find(&f);
        if (it == m_conditions.end()) return;
        std::function<void(const Condition::Node&)> visit = [&](const Condition::Node& n) {
            using Op = Condition::Op;
            if (n.kind == Condition::Kind::Balance) {
                // The answer differs between point - 1 and point.
                if (n.op != Op::LessEqual && n.op != Op::Greater) points.insert(n.value - moved);
                if (n.op != Op::Less && n.op != Op::GreaterEqual) points.insert(n.value + 1 - moved);
            }
            for (const auto& child : n.children) visit(child);
        };
        visit(it->second->Root());
    }

    static void Tidy(std::vector<int64_t>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }
    static std::vector<int64_t> Negated(std::vector<int64_t> v) {
        for (int64_t& x : v) x = -x;
        return v;
    }
    // Every a + b; past what the classes may hold, a list too long for any caller to keep.
    static std::vector<int64_t> Plus(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
        if (a.size() * b.size() > 64 * kMaxClassPoints) return std::vector<int64_t>(kMaxClassPoints + 1, 0);
        std::vector<int64_t> out;
        out.reserve(a.size() * b.size());
        for (int64_t y : b)
            for (int64_t x : a) out.push_back(x + y);
        Tidy(out);
        if (out.size() > kMaxClassPoints) out.resize(kMaxClassPoints + 1);
        return out;
    }

    // Each balance of the layer taken to its class before step `at`: the class's first point
    // (one below the first for balances under it).
    void Quantize(Layer& layer, size_t at) {
        if (at >= m_classes.size() || !m_classes[at]) return;
        const std::vector<int64_t>& points = *m_classes[at];
        for (auto& [key, hist] : layer) {
            for (auto& [balance, m] : hist) {
                auto it = std::upper_bound(points.begin(), points.end(), balance);
                balance = points.empty() ? 0 : it == points.begin() ? points.front() - 1 : *std::prev(it);
            }
            content::Gather(hist);
        }
    }

    // The least and the most money one play of a situation moves.
    static std::pair<int64_t, int64_t> MoneyMoved(const Situation& s) {
        std::map<const Node*, std::pair<int64_t, int64_t>> done;
        std::function<std::pair<int64_t, int64_t>(const Node&, int)> from = [&](const Node& n, int depth) {
            if (auto it = done.find(&n); it != done.end()) return it->second;
            const int64_t own = n.bank ? n.bank->cents : 0;
            std::pair<int64_t, int64_t> range{own, own};
            bool first = true;
            auto on = [&](const Node* next) {
                std::pair<int64_t, int64_t> rest{0, 0};
                if (next && depth <= int(s.nodes.size())) rest = from(*next, depth + 1);
                range = first ? std::pair{own + rest.first, own + rest.second}
                              : std::pair{std::min(range.first, own + rest.first),
                                          std::max(range.second, own + rest.second)};
                first = false;
            };
            if (!n.endsSituation)
                for (const Field& next : n.next) on(FindNode(s, next.text));
            for (const Alternative& a : n.alternatives) on(a.toEnd ? nullptr : FindNode(s, a.next.text));
            return done[&n] = range;
        };
        return s.nodes.empty() ? std::pair<int64_t, int64_t>{0, 0} : from(s.nodes.front(), 0);
    }

    // The situations of a cluster after its opening, in groups that can be weighed apart: a
    // situation that reads nothing another one changes, and changes nothing another one reads,
    // ends the same whichever of them come before it.
    std::vector<std::vector<const Situation*>> Groups(const std::vector<const Situation*>& cluster) const {
        const size_t n = cluster.size();
        std::vector<size_t> group(n);
        for (size_t i = 0; i < n; ++i) group[i] = i;
        std::function<size_t(size_t)> root = [&](size_t i) {
            return group[i] == i ? i : group[i] = root(group[i]);
        };
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (Interact(m_touch.at(cluster[i]), m_touch.at(cluster[j]))) group[root(i)] = root(j);
        std::map<size_t, std::vector<const Situation*>> byRoot;
        for (size_t i = 1; i < n; ++i) byRoot[root(i)].push_back(cluster[i]);
        std::vector<std::vector<const Situation*>> groups;
        for (auto& [r, list] : byRoot) groups.push_back(list);
        return groups;
    }

    void Add(Layer& layer, Key key, int64_t balance, const Mass& mass) {
        auto [hist, freshKey] = layer.try_emplace(std::move(key));
        Histogram& h = hist->second;
        if (m_bounds) {
            // Only the lowest and the highest balance of each key are kept.
            const std::pair<int64_t, Mass> entry{balance, Mass{0, balance, balance}};
            if (h.empty() || balance > h.back().first) {
                if (h.size() == 2) h.pop_back();
                h.push_back(entry);
            } else if (balance < h.front().first) {
                if (h.size() == 2) h.erase(h.begin());
                h.insert(h.begin(), entry);
            }
            if (freshKey && ++m_held > m_options.maxStates) throw TooManyStates{};
            if (freshKey) ++m_seen;
            return;
        }
        // Gathered once the layer is whole, or sooner where a key's entries would outgrow their room.
        if (h.size() == h.capacity() && h.size() >= 16) {
            const size_t before = h.size();
            content::Gather(h);
            m_held -= before - h.size();
        }
        const size_t room = h.capacity();
        h.push_back({balance, mass});
        m_bytes += (h.capacity() - room) * sizeof(h[0]);
        if (++m_held > m_options.maxStates || m_bytes > kMaxSearchBytes) throw TooManyStates{};
    }

    static size_t BytesOf(const Layer& layer) {
        size_t bytes = 0;
        for (const auto& [key, hist] : layer)
            bytes += hist.capacity() * sizeof(hist[0]) + key.size() * sizeof(key[0]) + 64;
        return bytes;
    }

    // Each key's entries gathered; counts the entries weighed.
    void Gather(Layer& layer) {
        if (m_bounds) return;
        for (auto& [key, hist] : layer) {
            content::Gather(hist);
            m_seen += hist.size();
        }
    }

    // Plays the situations of one group in every order, each order as likely as the scheduler
    // makes it; the last slot of the key says which of them are done.
    Layer Step(Layer layer, const std::vector<const Situation*>& group) {
        const size_t n = group.size();
        m_begun.clear();
        m_memoBytes = 0;
        m_remember = n > 1;  // a lone situation meets each start once
        const size_t hub = HubOf(group);
        Layer finished;  // through the hub, the rest played at once
        for (size_t k = 0; k < n && !layer.empty(); ++k) {
            Layer next;
            m_held = 0;
            m_bytes = m_memoBytes + BytesOf(layer) + BytesOf(finished);
            const double pick = 1.0 / double(n - k);
            for (const auto& [key, hist] : layer) {
                const uint32_t done = uint32_t(key.back());
                for (size_t j = 0; j < n; ++j) {
                    if (done & (1u << j)) continue;
                    if (j == hub && k + 1 < n) {
                        PlayRest(group, hub, key, hist, pick, done, finished);
                        continue;
                    }
                    const uint32_t after = k + 1 == n ? 0 : done | (1u << j);
                    PlayFrom(*group[j], key, hist, pick, after, next);
                }
            }
            layer = std::move(next);
            Gather(layer);
        }
        for (auto& [key, hist] : finished) {
            Histogram& into = layer[key];
            into.insert(into.end(), hist.begin(), hist.end());
        }
        Gather(layer);
        return layer;
    }

    // The one situation of a group that the others meet through, when they do not meet each
    // other: once it is played, the rest end alike in any order. The group's size when none.
    size_t HubOf(const std::vector<const Situation*>& group) const {
        const size_t n = group.size();
        if (n < 3 || m_bounds) return n;
        for (size_t h = 0; h < n; ++h) {
            bool apart = true;
            for (size_t i = 0; i < n && apart; ++i)
                for (size_t j = i + 1; j < n && apart; ++j)
                    if (i != h && j != h && Interact(m_touch.at(group[i]), m_touch.at(group[j])))
                        apart = false;
            if (apart) return h;
        }
        return n;
    }

    // The hub of a group played from one start, then every situation of the group not yet
    // played, in one order.
    void PlayRest(const std::vector<const Situation*>& group, size_t hub, const Key& key,
                  const Histogram& hist, double pick, uint32_t done, Layer& finished) {
        // What the passing layers hold is let go here; only what joins `finished` is counted.
        const size_t held = m_held, bytes = m_bytes;
        Layer part;
        PlayFrom(*group[hub], key, hist, pick, 0, part);
        for (size_t j = 0; j < group.size(); ++j) {
            if (j == hub || (done & (1u << j))) continue;
            for (auto& [k, h] : part) content::Gather(h);
            Layer after;
            for (const auto& [k, h] : part) PlayFrom(*group[j], k, h, 1.0, 0, after);
            part = std::move(after);
        }
        for (auto& [k, h] : part) content::Gather(h);
        m_held = held, m_bytes = bytes;
        for (auto& [k, h] : part) {
            Histogram& into = finished[k];
            const size_t room = into.capacity();
            if (into.size() + h.size() > room && into.size() >= 16) content::Gather(into);
            into.insert(into.end(), h.begin(), h.end());
            m_held += h.size();
            m_bytes += (into.capacity() - room) * sizeof(into[0]);
        }
        if (m_held > m_options.maxStates || m_bytes > kMaxSearchBytes) throw TooManyStates{};
    }

    void PlayFrom(const Situation& s, const Key& key, const Histogram& hist, double pick, uint32_t done,
                  Layer& next) {
        if (m_touch.at(&s).readsBalance) {
            for (const auto& [balance, m] : hist)
                for (const Outcome& o : BeginFrom(s, key, Exactly(balance))) {
                    if (o.skipped) m_skips[&s].probability += m.p * pick * o.p;
                    Key k = o.key;
                    k.back() = int32_t(done);
                    Add(next, std::move(k), balance + o.delta, m.Shifted(o.delta, pick * o.p));
                }
            return;
        }
        double mass = 0;
        for (const auto& [balance, m] : hist) mass += m.p;
        Range range;
        if (m_touch.at(&s).asksBalance && !hist.empty()) {
            // Played in one order for what can happen: the range covers every balance the
            // situation could start with in any order of its cluster.
            const auto [lo, hi] = m_widen.at(&s);
            range = std::pair{hist.begin()->first + lo, hist.rbegin()->first + hi};
        }
        for (const Outcome& o : BeginFrom(s, key, range)) {
            if (o.skipped) m_skips[&s].probability += mass * pick * o.p;
            Key k = o.key;
            k.back() = int32_t(done);
            for (const auto& [balance, m] : hist)
                Add(next, k, balance + o.delta, m.Shifted(o.delta, pick * o.p));
        }
    }

    // After a cluster: marks and members no later situation touches are let go, so that states
    // differing only in them become one.
    Layer Settle(Layer& layer, size_t cluster) {
        if (m_options.samples) return std::move(layer);
        std::vector<size_t> marks, members;
        for (size_t m = 0; m < m_markNames.size(); ++m)
            if (m_markEnd[m] == cluster) marks.push_back(m);
        for (size_t m = 0; m < m_memberNames.size(); ++m)
            if (m_memberEnd[m] == cluster) members.push_back(m);
        if (marks.empty() && members.empty()) return std::move(layer);
        Layer settled;
        for (auto& [key, hist] : layer) {
            Key k = key;
            for (size_t m : marks) {
                m_settled[m] = true;
                m_endValues[m].insert(k[m_markBase + m]);
                k[m_markBase + m] = 0;
            }
            for (size_t m : members) {
                k[m_memberNames.size()] += k[m];
                k[m] = 0;
                if (m_options.continuity) k[m_causeBase + m] = 0;
            }
            Histogram& into = settled[k];
            into.insert(into.end(), hist.begin(), hist.end());
        }
        for (auto& [key, hist] : settled) {
            content::Gather(hist);
            if (m_bounds && hist.size() > 2) hist.erase(hist.begin() + 1, hist.end() - 1);
        }
        return settled;
    }

    // A situation started from `key` (and `balance` when it reads it): skipped when its condition
    // is false, else played. `weight` is the chance of getting to this start, for the skip figures.
    Outcomes Begin(const Situation& s, const Key& key, Range balance, double weight) {
        Outcomes out = Begin(s, key, balance);
        for (const Outcome& o : out)
            if (o.skipped) m_skips[&s].probability += weight * o.p;
        return out;
    }

    // The same, remembered per start: the orders of a cluster meet the same start many times.
    const Outcomes& BeginFrom(const Situation& s, const Key& key, Range balance) {
        if (!m_remember || (!m_bounds && m_touch.at(&s).readsBalance)) {
            m_once = Begin(s, key, balance);
            return m_once;
        }
        Key start = key;
        start.back() = 0;
        auto [it, fresh] = m_begun.try_emplace(
            {&s, std::move(start), balance ? balance->first : 0, balance ? balance->second : 0});
        if (fresh) {
            it->second = Begin(s, key, balance);
            const size_t bytes =
                sizeof(*it) + (it->second.size() + 1) * (sizeof(Outcome) + key.size() * sizeof(key[0]));
            m_memoBytes += bytes;
            m_bytes += bytes;
        }
        return it->second;
    }

    Outcomes Begin(const Situation& s, const Key& key, Range balance) {
        if (s.when.Empty()) return Play(s, key, balance);
        Outcomes out;
        for (auto [holds, p] : Evaluate(s.when, key, balance)) {
            SituationSkip& skip = m_skips[&s];
            if (holds) {
                skip.canPlay = true;
                for (Outcome& o : Play(s, key, balance)) {
                    o.p *= p;
                    out.push_back(std::move(o));
                }
            } else {
                skip.canSkip = true;
                out.push_back({key, 0, p, {}, true});
            }
        }
        return out;
    }

    // Every way the condition can come out, with its probability. Read left to right as the game
    // reads it, so a chance splits the ways only where it decides something. When only what can
    // happen is asked, a term on the balance goes both ways.
    std::vector<std::pair<bool, double>> Evaluate(const ConditionField& f, const Key& key,
                                                  Range balance) const {
        auto it = m_conditions.find(&f);
        if (it == m_conditions.end()) return {{false, 1.0}};
        std::vector<std::pair<bool, double>> out;
        Ways(it->second->Root(), key, balance, 1.0, [&](bool value, double p) { out.push_back({value, p}); });
        return out;
    }

    using Then = std::function<void(bool, double)>;

    void Ways(const Condition::Node& n, const Key& key, Range balance, double p, const Then& then) const {
        using K = Condition::Kind;
        switch (n.kind) {
            case K::Or:
            case K::And:
                return Each(n, 0, key, balance, p, then);
            case K::Not:
                return Ways(n.children.front(), key, balance, p, [&](bool v, double q) { then(!v, q); });
            case K::Mark:
                return then(Compare(MarkValue(key, n.name), n.op, n.value), p);
            case K::Members:
                return then(Compare(Members(key), n.op, n.value), p);
            case K::Member:
                return then(HasMember(key, n.name), p);
            case K::Balance: {
                // Over a range, a comparison that holds at one end and not the other goes both ways.
                std::optional<bool> value;
                if (balance) {
                    const auto [lo, hi] = *balance;
                    if (lo == hi)
                        value = Compare(lo, n.op, n.value);
                    else if (n.op == Condition::Op::Equal || n.op == Condition::Op::NotEqual)
                        value = n.value < lo || n.value > hi ? std::optional(n.op == Condition::Op::NotEqual)
                                                             : std::nullopt;
                    else if (Compare(lo, n.op, n.value) == Compare(hi, n.op, n.value))
                        value = Compare(lo, n.op, n.value);
                }
                if (value) return then(*value, p);
                if (balance) m_straddled = true;
                then(true, p);
                return then(false, p);
            }
            case K::Chance:
                then(true, p * double(n.value) / 100.0);
                return then(false, p * double(100 - n.value) / 100.0);
        }
    }

    // `or` stops at the first true child, `and` at the first false one.
    void Each(const Condition::Node& n, size_t i, const Key& key, Range balance, double p,
              const Then& then) const {
        const bool stopAt = n.kind == Condition::Kind::Or;
        Ways(n.children[i], key, balance, p, [&](bool v, double q) {
            if (v == stopAt || i + 1 == n.children.size()) return then(v, q);
            Each(n, i + 1, key, balance, q, then);
        });
    }

    struct Walker {
        Key key;
        int64_t delta = 0;
        Range start;  // the balance the situation began with, when it reads it
        std::vector<std::pair<const Node*, int>> taken;
        Range Balance() const {
            if (!start) return std::nullopt;
            return std::pair{start->first + delta, start->second + delta};
        }
    };

    Outcomes Play(const Situation& s, const Key& key, Range balance) {
        if (s.nodes.empty()) return {{key, 0, 1.0, {}}};
        Outcomes out;
        m_walked.clear();
        Walk(s, s.nodes.front(), Walker{key, 0, balance, {}}, 1.0, out, 0);
        return Merge(std::move(out));
    }

    // Where a node's changes go in the key, worked out once.
    struct NodeSlots {
        int circle = -1, speaker = -1;
        bool join = false;
        std::vector<size_t> marks;  // per effect
    };

    const NodeSlots& SlotsOf(const Node& n) {
        auto [it, fresh] = m_nodeSlots.try_emplace(&n);
        if (!fresh) return it->second;
        NodeSlots& slots = it->second;
        if (n.circle && n.circle->action != CircleAction::Message) {
            slots.circle = int(m_memberSlots.at(ShownName(n.circle->member.text)));
            slots.join = n.circle->action == CircleAction::Join;
        }
        if (!n.fromPlayer)
            if (auto found = m_memberSlots.find(SpeakerOf(n)); found != m_memberSlots.end())
                slots.speaker = int(found->second);
        for (const Effect& e : n.effects) slots.marks.push_back(m_markBase + m_markSlots.at(e.name.text));
        return slots;
    }

    void Finish(const Situation& s, const Node& n, Walker& w) {
        const NodeSlots& slots = SlotsOf(n);
        if (m_options.continuity) Witness(s, n, slots, w.key);
        if (n.bank) w.delta += n.bank->cents;
        if (slots.circle >= 0) {
            int32_t& count = w.key[size_t(slots.circle)];
            count = slots.join ? count + 1 : std::max(0, count - 1);
            if (m_options.continuity)
                w.key[m_causeBase + size_t(slots.circle)] = int32_t(NodeIndex(s, n)) * (slots.join ? 1 : -1);
        }
        for (size_t i = 0; i < n.effects.size(); ++i) {
            int32_t& mark = w.key[slots.marks[i]];
            mark = int32_t(n.effects[i].add ? mark + n.effects[i].value : n.effects[i].value);
        }
    }

    // Index from 1 of a node among all nodes the checks may name as a cause.
    size_t NodeIndex(const Situation& s, const Node& n) {
        auto [it, fresh] = m_nodeIndex.emplace(&n, m_causes.size() + 1);
        if (fresh) m_causes.push_back({&s, &n});
        return it->second;
    }

    void Witness(const Situation& s, const Node& n, const NodeSlots& slots, const Key& key) {
        auto report = [&](ContinuityProblem::Kind kind, size_t slot) {
            if (m_problems.count(&n)) return;
            ContinuityProblem p{kind, &s, &n, m_memberNames[slot], nullptr, nullptr};
            if (int32_t cause = key[m_causeBase + slot]; cause != 0) {
                p.causeSituation = m_causes[size_t(std::abs(cause)) - 1].first;
                p.cause = m_causes[size_t(std::abs(cause)) - 1].second;
            }
            m_problems.emplace(&n, p);
        };
        if (slots.circle >= 0) {
            const size_t slot = size_t(slots.circle);
            if (slots.join && key[slot] > 0) report(ContinuityProblem::Kind::JoinsTwice, slot);
            if (!slots.join && key[slot] == 0) report(ContinuityProblem::Kind::LeavesAbsent, slot);
        }
        if (slots.speaker >= 0 && !s.evenIfLeft && s.app != App::News) {
            const size_t slot = size_t(slots.speaker);
            // The conversation they leave in may close with their last words.
            const int32_t cause = key[m_causeBase + slot];
            if (key[slot] == 0 && cause < 0 && m_causes[size_t(-cause) - 1].first != &s)
                report(ContinuityProblem::Kind::WritesAfterLeaving, slot);
        }
    }

    // The rest of the situation from node `n`.
    // Ways that meet again at a node with the same state go on as one.
    void Walk(const Situation& s, const Node& n, const Walker& w, double p, Outcomes& out, int depth) {
        auto [it, fresh] = m_walked.try_emplace({&n, w.key, w.delta});
        if (fresh) {
            Outcomes rest;
            WalkOn(s, n, w, 1.0, rest, depth);
            it->second = Merge(std::move(rest));
        }
        for (const Outcome& o : it->second) out.push_back({o.key, o.delta, p * o.p, o.taken});
    }

    void WalkOn(const Situation& s, const Node& n, Walker w, double p, Outcomes& out, int depth) {
        Finish(s, n, w);
        if (n.endsSituation || n.next.empty() || depth > int(s.nodes.size())) {
            out.push_back({std::move(w.key), w.delta, p, std::move(w.taken)});
            return;
        }
        if (n.next.size() == 1) return FollowUp(s, n, 0, w, p, out, depth);
        Outcomes options[2];
        for (int i = 0; i < 2; ++i) {
            Walker branch = w;
            if (m_trace) branch.taken.push_back({&n, i});
            FollowUp(s, n, size_t(i), branch, 0.5, options[i], depth);
        }
        ChoiceRecord& r = m_choices[&n];
        r.reached = true;
        if (m_options.continuity) r.notBetter[0] = r.notBetter[1] = false;  // not asked
        for (size_t i = 0; i < 2; ++i)
            if (r.notBetter[i]) r.notBetter[i] = NeverBetter(options[i], options[1 - i]);
        for (Outcomes& o : options)
            for (Outcome& x : o) {
                x.p *= p;
                out.push_back(std::move(x));
            }
    }

    void FollowUp(const Situation& s, const Node& n, size_t position, const Walker& w, double p,
                  Outcomes& out, int depth) {
        for (const Alternative& a : n.alternatives) {
            if (a.position != position) continue;
            // The first alternative that holds is taken; the rest are tried only when it does not.
            double rest = 0;
            for (auto [holds, q] : Evaluate(a.condition, w.key, w.Balance())) {
                if (!holds) {
                    rest += q;
                    continue;
                }
                if (!a.toEnd)
                    if (const Node* target = FindNode(s, a.next.text)) {
                        Walk(s, *target, w, p * q, out, depth + 1);
                        continue;
                    }
                out.push_back({w.key, w.delta, p * q, w.taken});
            }
            // Alternatives of one follow-up read the same state, so the odds of reaching the next
            // one are what is left.
            p *= rest;
            if (p == 0) return;
        }
        if (const Node* target = FindNode(s, n.next[position].text))
            Walk(s, *target, w, p, out, depth + 1);
        else
            out.push_back({w.key, w.delta, p, w.taken});
    }

    Outcomes Merge(Outcomes list) const {
        if (m_trace) return list;
        std::map<std::pair<Key, int64_t>, double> merged;
        for (Outcome& o : list) merged[{std::move(o.key), o.delta}] += o.p;
        Outcomes out;
        for (auto& [k, p] : merged) out.push_back({k.first, k.second, p, {}});
        return out;
    }

    // Taking `a` is never better than taking `b`, whatever comes after: less or as much money, a
    // circle no larger member by member, and nothing a later condition reads that could make the
    // two playthroughs part ways. Only what can be proved is claimed.
    bool NeverBetter(const Outcomes& a, const Outcomes& b) const {
        for (const Outcome& x : a)
            for (const Outcome& y : b) {
                if (x.delta > y.delta || (m_readsBalance && x.delta != y.delta)) return false;
                for (size_t i = 0; i < m_markBase; ++i)
                    if (x.key[i] > y.key[i] || (m_readsCircle && x.key[i] != y.key[i])) return false;
                for (size_t m : m_readMarks)
                    if (x.key[m_markBase + m] != y.key[m_markBase + m]) return false;
            }
        return true;
    }

public:
    bool Straddled() const { return m_straddled; }

    // What the conditions of situations read, for naming dominated replies (the epilogue's
    // words change no money).
    void Prepare() {
        Touch t;
        for (const Situation& s : m_profile.situations) {
            ReadCondition(s.when, t);
            for (const Node& n : s.nodes)
                for (const Alternative& a : n.alternatives) ReadCondition(a.condition, t);
        }
        m_readsBalance = t.readsBalance;
        m_readsCircle = t.readsMemberCount || !t.readMembers.empty();
        m_readMarks = t.readMarks;
    }

private:
    const Story& m_story;
    const Profile& m_profile;
    SearchOptions m_options;
    size_t m_seen = 0, m_held = 0;
    size_t m_bytes = 0, m_memoBytes = 0;  // what the layers being weighed and the memo hold, roughly
    bool m_trace = false;
    bool m_bounds = false;
    bool m_remember = false;
    Outcomes m_once;
    mutable bool m_straddled = false;  // a balance condition was asked of a range it splits
    std::vector<std::vector<const Situation*>> m_clusters;
    std::vector<std::vector<const Situation*>> m_plan;  // the steps of the exact search
    std::map<const Situation*, std::pair<int64_t, int64_t>> m_widen;
    // Per step, the points that cut the balances before it into classes, where they are few.
    std::vector<std::optional<std::vector<int64_t>>> m_classes;
    std::map<std::string, size_t> m_markSlots, m_memberSlots;
    std::vector<std::string> m_markNames, m_memberNames;
    size_t m_markBase = 0, m_causeBase = 0, m_size = 0;
    std::vector<size_t> m_markEnd, m_memberEnd;
    std::vector<std::set<int64_t>> m_endValues;
    std::vector<bool> m_settled;
    bool m_readsBalance = false, m_readsCircle = false;
    std::set<size_t> m_readMarks;
    std::map<const ConditionField*, std::shared_ptr<Condition>> m_conditions;
    std::map<const Situation*, Touch> m_touch;
    std::map<const Node*, ChoiceRecord> m_choices;
    std::unordered_map<const Node*, NodeSlots> m_nodeSlots;
    std::map<std::tuple<const Node*, Key, int64_t>, Outcomes> m_walked;  // within one situation
    struct StartHash {
        size_t operator()(const std::tuple<const Situation*, Key, int64_t, int64_t>& t) const {
            uint64_t h = KeyHash()(std::get<1>(t));
            h = (h ^ uint64_t(reinterpret_cast<uintptr_t>(std::get<0>(t)))) * 0x9E3779B97F4A7C15ull;
            h = (h ^ uint64_t(std::get<2>(t))) * 0x9E3779B97F4A7C15ull;
            h = (h ^ uint64_t(std::get<3>(t))) * 0x9E3779B97F4A7C15ull;
            return size_t(h ^ (h >> 31));
        }
    };
    std::unordered_map<std::tuple<const Situation*, Key, int64_t, int64_t>, Outcomes, StartHash> m_begun;
    std::map<const Situation*, SituationSkip> m_skips;
    std::map<const Node*, ContinuityProblem> m_problems;
    std::map<const Node*, size_t> m_nodeIndex;
    std::vector<std::pair<const Situation*, const Node*>> m_causes;
};

void Summarise(const Search& search, const Layer& finals, PlaythroughFigures& f) {
    bool first = true;
    for (const auto& [key, hist] : finals)
        for (const auto& [balance, m] : hist) {
            const int64_t low = search.FinalMoney(key, m.lo), high = search.FinalMoney(key, m.hi);
            if (first || low < f.lowestCents) f.lowestCents = low;
            if (first || high > f.highestCents) f.highestCents = high;
            first = false;
            // Every balance of one entry ends the same way.
            if (low >= 0) {
                f.goodEnding = true;
                f.goodProbability += m.p;
            } else {
                f.badEnding = true;
            }
        }
}

}  // namespace

PlaythroughFigures SearchPlaythroughs(const Story& story, const Profile& profile,
                                      const SearchOptions& options) {
    PlaythroughFigures f;
    auto search = std::make_unique<Search>(story, profile, options);
    search->Prepare();
    if (options.samples > 0) {
        // Asked for: an estimate from random playthroughs, for stories too large to weigh.
        f.exact = false;
        f.samples = options.samples;
        std::mt19937_64 random(20240917);
        Layer finals;
        for (size_t i = 0; i < options.samples; ++i) {
            auto [key, balance] = search->Sample(random);
            finals[key].push_back({balance, Mass{1.0 / double(options.samples), balance, balance}});
        }
        for (auto& [key, hist] : finals) Gather(hist);
        Summarise(*search, finals, f);
        f.skips = search->Skips(1.0 / double(options.samples));
        f.marks = search->Marks(finals);
        // Both replies of every choice were walked wherever a sample met it: strong evidence,
        // not proof, so nothing is named dominated.
        return f;
    }
    if (!options.continuity) {
        try {
            Layer finals = search->Exact();
            Summarise(*search, finals, f);
            f.skips = search->Skips(1.0);
            f.dominated = search->Dominated();
            f.marks = search->Marks(finals);
            f.states = search->StatesSeen();
            return f;
        } catch (const TooManyStates&) {
        }
    }
    // Too many balances to weigh (or only what can happen is asked): every state the story can
    // reach, each with its lowest and highest balance.
    search.reset();  // what the weighing held is let go before the bounds are searched
    SearchOptions outer = options;
    if (!options.continuity) outer.maxStates = std::min(options.maxStates, kMaxBoundsStates);
    Search bounds(story, profile, outer, true);
    bounds.Prepare();
    f = PlaythroughFigures{};
    try {
        Layer finals = bounds.Exact();
        Summarise(bounds, finals, f);
        f.exact = !bounds.Straddled();
        f.weighed = false;
        f.skips = bounds.Skips(1.0);
        if (f.exact) f.dominated = bounds.Dominated();
        f.problems = bounds.Problems();
        f.marks = bounds.Marks(finals);
        f.states = bounds.StatesSeen();
    } catch (const TooManyStates&) {
        f = PlaythroughFigures{};
        f.exact = false;
        f.weighed = false;
        f.tooLarge = true;
    }
    return f;
}

}  // namespace content
