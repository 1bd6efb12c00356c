/*
 * Works out which closing balances, endings and reading lengths a profile's playthroughs can give,
 * and renders the result as text or JSON. AnalyzeProfile walks the situations its clusters name
 * into complete paths, folds these into groups that change the circle alike, and hands the groups
 * to BalanceSearch, which looks for the lowest and highest closing balance over play orders and
 * choices. A profile that remembers things takes its balances and endings from SearchPlaythroughs
 * instead, because there earlier choices decide what is played later. FormatAnalysis and
 * AnalysisJson only read the finished ProfileAnalysis; it points back into the story, so the story
 * must outlive it.
 */
#include "StoryAnalyzer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "Prose.h"

namespace content {

namespace {

// Adds up every kind of text a node can hold, since a kind the node doesn't use is empty and
// should add nothing. Reply options of an e-mail are not counted.
int NodeWords(const Node& n) {
    int words = CountWords(n.subject.text) + CountWords(n.body.text) + CountWords(n.title.text);
    for (const Field& line : n.lines) words += CountWords(line.text);
    return words;
}

// Depth-first search that carries one shared `path`: each call adds its node, copies the path into
// `out` wherever the situation can end, and takes its node off again before returning. The
// caller's path is therefore unchanged after the call, which is what lets the loop below try one
// follow-up after another.
void Walk(const Story& story, const Situation& s, const Node& n, StoryPath& path, std::vector<StoryPath>& out,
          size_t limit, int depth) {
    // A loop is reported by the checker; never follow one here.
    if (out.size() >= limit || depth > int(s.nodes.size())) return;
    // `nodes` and `taken` grow together, so taken[i] always belongs to nodes[i]. The -1 means that
    // no choice was made there, and it stays for a last node.
    path.nodes.push_back(&n);
    path.taken.push_back(-1);
    path.bankCents += n.bank ? n.bank->cents : 0;
    path.words += NodeWords(n);
    bool counts = n.circle && n.circle->action != CircleAction::Message;
    // A message leaves the circle as it is, so only joins and leaves become steps. The flag is
    // kept because the undo at the end must pop exactly when a step was pushed.
    if (counts) {
        const Member* m = FindMember(story, n.circle->member.text);
        // Steps carry the member's shown name, or the raw id when the catalogue lacks it.
        // AnalyzeProfile keys the starting circle by the same rule; if the two differed, a leave
        // would never find its member.
        path.circle.push_back(
            {m ? m->name.text : n.circle->member.text, n.circle->action == CircleAction::Join ? 1 : -1});
    }
    if (n.endsSituation || n.next.empty()) {
        out.push_back(path);
    } else {
        for (size_t i = 0; i < n.next.size(); ++i) {
            // Only a node with several follow-ups is a choice. With two of them the paths record 0
            // and 1; a single follow-up records -1 and is later left out of the choice lists and
            // swings. An alternative keeps the index of the follow-up it replaces, because the
            // player picked the same reply.
            path.taken.back() = n.next.size() > 1 ? int(i) : -1;
            // Every alternative of this follow-up is a way on, and so is the follow-up itself.
            for (const Alternative& a : n.alternatives) {
                if (a.position != i) continue;
                if (a.toEnd) {
                    out.push_back(path);
                } else if (const Node* target = FindNode(s, a.next.text)) {
                    Walk(story, s, *target, path, out, limit, depth + 1);
                }
            }
            const Node* target = FindNode(s, n.next[i].text);
            // A follow-up that names no node of this situation yields no path at all, rather than
            // a path cut short here.
            if (!target) continue;
            Walk(story, s, *target, path, out, limit, depth + 1);
        }
    }
    // Undoes exactly what was added on entry. A new running total in StoryPath needs its own undo
    // here, or one branch would leak into its siblings.
    if (counts) path.circle.pop_back();
    path.words -= NodeWords(n);
    path.bankCents -= n.bank ? n.bank->cents : 0;
    path.taken.pop_back();
    path.nodes.pop_back();
}

}  // namespace

// Returns complete paths only, in the order the follow-ups are written, with a branch's
// alternatives ahead of the follow-up they replace. The result is empty when there are no nodes or
// no way to an end; AnalyzeProfile then drops the situation.
std::vector<StoryPath> EnumeratePaths(const Story& story, const Situation& situation, size_t limit) {
    std::vector<StoryPath> paths;
    if (situation.nodes.empty()) return paths;
    StoryPath path;
    Walk(story, situation, situation.nodes.front(), path, paths, limit, 0);
    return paths;
}

// Counts without listing, so no limit applies: each node's total is the sum over its follow-ups
// and is remembered. Two binary choices in a row, where both replies of the first meet again at
// the second, give 2 + 2 = 4, with the second counted once. Only `next` is followed; alternatives
// are not part of the number.
double CountPaths(const Situation& situation) {
    if (situation.nodes.empty()) return 0;
    std::map<const Node*, double> counted;  // a node being counted holds 0, so a loop adds nothing
    std::function<double(const Node&)> count = [&](const Node& n) -> double {
        if (auto it = counted.find(&n); it != counted.end()) return it->second;
        counted[&n] = 0;
        double total = 0;
        if (n.endsSituation || n.next.empty()) {
            total = 1;
        } else {
            for (const Field& next : n.next)
                if (const Node* target = FindNode(situation, next.text)) total += count(*target);
        }
        // Replaces the provisional 0 only once all follow-ups are summed, so later visits get the
        // full count.
        counted[&n] = total;
        return total;
    };
    return count(situation.nodes.front());
}

// An e-mail's replies are written on the node itself, while in the other apps the reply is the
// follow-up node, so its first line serves as the label. Gives an empty text when `i` is out of
// range or the target is missing or has no lines.
std::string ChoiceLabel(const Situation& situation, const Node& node, size_t i) {
    if (situation.app == App::Mail) return i < node.options.size() ? node.options[i].text : "";
    const Node* target = i < node.next.size() ? FindNode(situation, node.next[i].text) : nullptr;
    return target && !target->lines.empty() ? target->lines.front().text : "";
}

namespace {

// Paths of one situation that change the circle the same way, with the cheapest and the dearest.
struct CircleGroup {
    // The order of the steps matters because a count never drops below zero: from an empty circle,
    // join then leave ends at 0, but leave then join ends at 1.
    std::vector<CircleStep> steps;
    int64_t bankMin = 0, bankMax = 0;
    // Indexes into the path list the group was built from; they lead from an extreme back to the
    // choices behind it.
    size_t minPath = 0, maxPath = 0;
};

// One situation as the balance search sees it. `groups` holds indexes into `paths`, so the two
// must stay together and `paths` must not be reordered after grouping.
struct Played {
    const Situation* situation = nullptr;
    int cluster = 0;
    bool opening = false;
    std::vector<StoryPath> paths;
    std::vector<CircleGroup> groups;
};

// Describes a path by its real choices, one entry each, as the situation's id and the start of the
// chosen reply. Nodes with a single way on are skipped.
std::vector<std::string> ChoicesOf(const Situation& s, const StoryPath& path) {
    std::vector<std::string> choices;
    for (size_t i = 0; i < path.nodes.size(); ++i)
        if (path.taken[i] >= 0)
            choices.push_back(s.id.text + ": \"" +
                              FirstWords(ChoiceLabel(s, *path.nodes[i], size_t(path.taken[i])), 48) + "\"");
    return choices;
}

// Shrinks the search: paths with the same circle steps differ only in money, so just the cheapest
// and the dearest can matter for an extreme. If four paths move -50, 0, 20 and 80 with equal
// steps, one group with -50 and 80 remains.
std::vector<CircleGroup> GroupByCircle(const std::vector<StoryPath>& paths) {
    std::map<std::vector<CircleStep>, CircleGroup> groups;
    for (size_t i = 0; i < paths.size(); ++i) {
        auto [it, fresh] = groups.try_emplace(paths[i].circle);
        CircleGroup& g = it->second;
        if (fresh) {
            g.steps = paths[i].circle;
            g.bankMin = g.bankMax = paths[i].bankCents;
            g.minPath = g.maxPath = i;
        }
        // Strict comparisons keep the earliest path when several tie, so the choices reported
        // don't depend on later equals.
        if (paths[i].bankCents < g.bankMin) g.bankMin = paths[i].bankCents, g.minPath = i;
        if (paths[i].bankCents > g.bankMax) g.bankMax = paths[i].bankCents, g.maxPath = i;
    }
    std::vector<CircleGroup> list;
    for (auto& [steps, g] : groups) list.push_back(g);
    return list;
}

// Situations that touch the same members must be weighed together, in every order the scheduler
// may play them: a leave only counts if the member is there at that moment.
class BalanceSearch {
public:
    // Keeps references to both arguments, so they must outlive the search. Each situation in
    // `played` needs at least one group; Run and Evaluate index into the groups without checking.
    BalanceSearch(std::vector<Played>& played, const std::map<std::string, int>& initialCounts)
        : m_played(played), m_initial(initialCounts) {}

    // Splits the situations into independent components, finds each one's extremes alone and adds
    // them up. This is sound because components share no member, and it is far cheaper: two
    // components of 1,000 cases each take 2,000 evaluations instead of 1,000,000.
    void Run(ProfileAnalysis& out, int64_t initialCents) {
        std::vector<int> parent(m_played.size());
        std::iota(parent.begin(), parent.end(), 0);
        // Finds the representative of a component and points every entry passed on the way
        // straight at it, which keeps later lookups short.
        std::function<int(int)> root = [&](int i) {
            return parent[size_t(i)] == i ? i : parent[size_t(i)] = root(parent[size_t(i)]);
        };
        // The first situation found to touch a member owns that name; any later one touching it is
        // merged into the owner's component. Links are transitive: if A and B share one member and
        // B and C another, all three are weighed together.
        std::map<std::string, int> owner;
        for (size_t i = 0; i < m_played.size(); ++i)
            for (const CircleGroup& g : m_played[i].groups)
                for (const CircleStep& step : g.steps) {
                    auto [it, fresh] = owner.emplace(step.name, int(i));
                    if (!fresh) parent[size_t(root(int(i)))] = root(it->second);
                }
        std::map<int, std::vector<int>> components;
        for (size_t i = 0; i < m_played.size(); ++i) components[root(int(i))].push_back(int(i));

        int64_t low = initialCents, high = initialCents;
        // Members whom no situation touches stay to the end whatever is played, so their help is
        // the same at both extremes. The others are counted inside their component.
        int constant = 0;
        for (auto& [name, count] : m_initial)
            if (!owner.count(name)) constant += count;
        low += kHelpCentsPerMember * constant;
        high += kHelpCentsPerMember * constant;
        // The chosen path of every situation at each extreme.
        std::vector<size_t> lowPath(m_played.size()), highPath(m_played.size());

        for (auto& [key, members] : components) {
            std::set<std::string> names;
            for (int i : members)
                for (const CircleGroup& g : m_played[size_t(i)].groups)
                    for (const CircleStep& step : g.steps) names.insert(step.name);
            // With no names there were no merges, so the component is a single situation, and all
            // its paths have the same empty step list and form one group. Its order can't matter
            // and its money range is added directly.
            if (names.empty()) {
                const Played& p = m_played[size_t(members.front())];
                const CircleGroup& g = p.groups.front();
                low += g.bankMin;
                high += g.bankMax;
                lowPath[size_t(members.front())] = g.minPath;
                highPath[size_t(members.front())] = g.maxPath;
                continue;
            }
            Component c = Search(members, names);
            // One estimated component is enough to make the whole result an estimate.
            out.exact = out.exact && c.exact;
            low += c.low;
            high += c.high;
            // The chosen groups come back by position in `members`, not by index into m_played, so
            // both are needed to look up the path.
            for (size_t k = 0; k < members.size(); ++k) {
                const Played& p = m_played[size_t(members[k])];
                lowPath[size_t(members[k])] = p.groups[c.lowGroups[k]].minPath;
                highPath[size_t(members[k])] = p.groups[c.highGroups[k]].maxPath;
            }
        }
        out.lowest.cents = low;
        out.highest.cents = high;
        for (size_t i = 0; i < m_played.size(); ++i) {
            const Played& p = m_played[i];
            if (p.paths.empty()) continue;
            // Choices are listed in the order the clusters name their situations. The play order
            // that gave the extreme is not kept, so it can't be read from this list.
            for (auto& c : ChoicesOf(*p.situation, p.paths[lowPath[i]])) out.lowest.choices.push_back(c);
            for (auto& c : ChoicesOf(*p.situation, p.paths[highPath[i]])) out.highest.choices.push_back(c);
        }
    }

private:
    struct Component {
        // Starting at the opposite ends of the range makes the first evaluated case replace both
        // values and fill both group lists.
        int64_t low = std::numeric_limits<int64_t>::max(), high = std::numeric_limits<int64_t>::min();
        std::vector<size_t> lowGroups, highGroups;
        bool exact = true;
    };

    // Limit on play orders times group combinations for one component; above it Search falls back
    // to an estimate.
    static constexpr double kMaxEvaluations = 4e6;

    // Finds one component's extremes by trying every allowed order with every combination of
    // groups, or by the estimate below when that is too much. An opening followed by three
    // situations, with two groups each, makes 3! = 6 orders and 2^4 = 16 combinations, so 96
    // evaluations.
    Component Search(const std::vector<int>& members, const std::set<std::string>& names) {
        Component c;
        // Orders: clusters play in turn; in each, its opening first, the rest in any order.
        std::map<int, std::vector<int>> byCluster;
        for (int i : members) byCluster[m_played[size_t(i)].cluster].push_back(i);
        std::vector<std::vector<int>> groups;
        // Kept as doubles because factorials soon pass the integer range, and only their size is
        // compared.
        double orders = 1, combos = 1;
        for (auto& [cluster, list] : byCluster) {
            std::stable_partition(list.begin(), list.end(),
                                  [&](int i) { return m_played[size_t(i)].opening; });
            groups.push_back(list);
            // The opening may belong to another component and be absent here, so its fixed place
            // is taken off only when it is really in the list.
            size_t free = list.size() - (m_played[size_t(list.front())].opening ? 1 : 0);
            for (size_t k = 2; k <= free; ++k) orders *= double(k);
        }
        for (int i : members) combos *= double(m_played[size_t(i)].groups.size());

        std::vector<size_t> choice(members.size(), 0);
        // Translates an index into m_played to a position in `members`, by which `choice` is laid
        // out. An order shuffles the situations, but their choices must stay attached to them.
        std::map<int, size_t> slot;
        for (size_t k = 0; k < members.size(); ++k) slot[members[k]] = k;

        if (orders * combos > kMaxEvaluations) {
            // Too many to weigh one by one: take each situation on its own, counting joins and
            // leaves as if every leave found its member. Reported as an estimate.
            c.exact = false;
            c.low = c.high = 0;
            c.lowGroups.assign(members.size(), 0);
            c.highGroups.assign(members.size(), 0);
            int base = 0;
            for (const std::string& name : names) base += m_initial.count(name) ? m_initial.at(name) : 0;
            c.low = c.high = kHelpCentsPerMember * base;
            for (size_t k = 0; k < members.size(); ++k) {
                const Played& p = m_played[size_t(members[k])];
                int64_t bestLow = std::numeric_limits<int64_t>::max(),
                        bestHigh = std::numeric_limits<int64_t>::min();
                for (size_t g = 0; g < p.groups.size(); ++g) {
                    // A plain sum without the floor at zero: a leave that finds nobody still costs
                    // one member here, while Evaluate would ignore it. Each situation can then be
                    // settled on its own, without trying orders.
                    int net = 0;
                    for (const CircleStep& step : p.groups[g].steps) net += step.delta;
                    int64_t lowValue = p.groups[g].bankMin + kHelpCentsPerMember * net;
                    int64_t highValue = p.groups[g].bankMax + kHelpCentsPerMember * net;
                    if (lowValue < bestLow) bestLow = lowValue, c.lowGroups[k] = g;
                    if (highValue > bestHigh) bestHigh = highValue, c.highGroups[k] = g;
                }
                c.low += bestLow;
                c.high += bestHigh;
            }
            return c;
        }

        std::vector<int> order;
        // Builds a full order cluster by cluster: each level appends one arrangement of its
        // cluster, recurses for the next cluster and cuts `order` back. At the bottom the order is
        // complete and is evaluated.
        std::function<void(size_t)> orderGroups = [&](size_t gi) {
            if (gi == groups.size()) {
                Evaluate(order, members, slot, names, choice, c);
                return;
            }
            std::vector<int> list = groups[gi];
            bool fixedFirst = m_played[size_t(list.front())].opening;
            auto from = list.begin() + (fixedFirst ? 1 : 0);
            // next_permutation stops after the last arrangement in sorted order, so starting from
            // an unsorted list would skip some. The opening stays outside the permuted range.
            std::sort(from, list.end());
            do {
                size_t size = order.size();
                order.insert(order.end(), list.begin(), list.end());
                orderGroups(gi + 1);
                order.resize(size);
            } while (std::next_permutation(from, list.end()));
        };
        orderGroups(0);
        return c;
    }

    // Plays one fixed order with every combination of groups and updates the component's extremes.
    // Low and high share a pass because all paths of a group change the circle alike and so get
    // the same help at the end.
    void Evaluate(const std::vector<int>& order, const std::vector<int>& members, std::map<int, size_t>& slot,
                  const std::set<std::string>& names, std::vector<size_t>& choice, Component& c) {
        std::fill(choice.begin(), choice.end(), 0);
        while (true) {
            std::map<std::string, int> counts;
            for (const std::string& name : names)
                counts[name] = m_initial.count(name) ? m_initial.at(name) : 0;
            int64_t low = 0, high = 0;
            for (int i : order) {
                const CircleGroup& g = m_played[size_t(i)].groups[choice[slot[i]]];
                low += g.bankMin;
                high += g.bankMax;
                for (const CircleStep& step : g.steps) {
                    int& count = counts[step.name];
                    // The floor makes a leave count only if the member is there. It is applied
                    // step by step, because clamping only the final sum would lose the effect of
                    // the order.
                    count = std::max(0, count + step.delta);
                }
            }
            int members_ = 0;
            for (auto& [name, count] : counts) members_ += count;
            low += kHelpCentsPerMember * members_;
            high += kHelpCentsPerMember * members_;
            if (low < c.low) c.low = low, c.lowGroups = choice;
            if (high > c.high) c.high = high, c.highGroups = choice;
            // Next combination, like an odometer.
            size_t k = 0;
            // With 2 and 3 groups the choices run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); then
            // every digit wraps to 0, `k` reaches the end and the loop is done.
            for (; k < members.size(); ++k) {
                if (++choice[k] < m_played[size_t(members[k])].groups.size()) break;
                choice[k] = 0;
            }
            if (k == members.size()) return;
        }
    }

    std::vector<Played>& m_played;
    const std::map<std::string, int>& m_initial;
};

// For each choice, gathers the range of money that can still move after its first and its second
// reply, and reports how far apart the two can end. Replies beyond the second are not compared.
void FindSwings(const Played& p, std::vector<ChoiceSwing>& swings) {
    struct Range {
        int64_t min = std::numeric_limits<int64_t>::max(), max = std::numeric_limits<int64_t>::min();
    };
    std::map<const Node*, std::array<Range, 2>> ranges;
    for (const StoryPath& path : p.paths) {
        int64_t after = 0;  // the money moved by the nodes after position i
        // Goes backwards so that `after` already holds the sum of all later nodes. The node's own
        // money is added only after it is recorded, since it is the same for either reply.
        for (size_t i = path.nodes.size(); i-- > 0;) {
            const Node* n = path.nodes[i];
            if (path.taken[i] >= 0 && path.taken[i] < 2) {
                Range& r = ranges[n][path.taken[i]];
                r.min = std::min(r.min, after);
                r.max = std::max(r.max, after);
            }
            after += n->bank ? n->bank->cents : 0;
        }
    }
    for (auto& [node, r] : ranges) {
        // A range still at its starting values means no path took that reply, so there is nothing
        // to compare, and subtracting those values would overflow.
        if (r[0].min > r[0].max || r[1].min > r[1].max) continue;
        ChoiceSwing swing;
        swing.situation = p.situation->id.text;
        swing.node = node->id.text;
        // The widest gap in either direction. With -50 to -20 for the first reply and 10 to 30 for
        // the second, the gaps are -20 - 10 = -30 and 30 - (-50) = 80, so the swing is 80.
        swing.swing = std::max(r[0].max - r[1].min, r[1].max - r[0].min);
        for (size_t k = 0; k < 2; ++k)
            swing.options[k] = {ChoiceLabel(*p.situation, *node, k), r[k].min, r[k].max};
        if (swing.swing > 0) swings.push_back(swing);
    }
}

}  // namespace

// Gathers all figures of one profile. The node, word and app counts cover every situation written,
// while paths, balances and play words cover only those a cluster names.
ProfileAnalysis AnalyzeProfile(const Story& story, const Profile& profile, const SearchOptions& options) {
    ProfileAnalysis a;
    a.profile = &profile;
    a.clusters = int(profile.clusters.size());
    a.shape = ShapeOf(profile);
    for (const Situation& s : profile.situations) {
        ++a.situations;
        (s.app == App::Text ? a.textSituations : s.app == App::Mail ? a.mailSituations : a.newsSituations)++;
        a.nodes += int(s.nodes.size());
        for (const Node& n : s.nodes) a.words += NodeWords(n);
    }

    std::vector<Played> played;
    a.choicePaths = 1;
    a.orders = 1;
    for (size_t ci = 0; ci < profile.clusters.size(); ++ci) {
        const Cluster& c = profile.clusters[ci];
        std::vector<const Field*> ids{&c.opening};
        for (const Field& f : c.situations) ids.push_back(&f);
        // The opening sits at index 0 and is not shuffled, so this multiplies by the factorial of
        // the others: four ids give 2 * 3 = 6 orders.
        for (size_t k = 2; k < ids.size(); ++k) a.orders *= double(k);
        for (size_t k = 0; k < ids.size(); ++k) {
            const Situation* s = FindSituation(profile, ids[k]->text);
            if (!s) continue;
            Played p;
            p.situation = s;
            p.cluster = int(ci);
            p.opening = k == 0;
            p.paths = EnumeratePaths(story, *s);
            // BalanceSearch needs at least one group per situation, so one without a complete path
            // must not reach `played`.
            if (p.paths.empty()) continue;
            p.groups = GroupByCircle(p.paths);
            SituationFigures figures{s->id.text, s->app, size_t(CountPaths(*s)), 0, 0, 0, 0};
            // Seeded from the first path rather than left at zero; otherwise a situation whose
            // paths all earn money would show a minimum of 0.
            figures.bankMin = figures.bankMax = p.paths.front().bankCents;
            figures.wordsMin = figures.wordsMax = p.paths.front().words;
            for (const StoryPath& path : p.paths) {
                figures.bankMin = std::min(figures.bankMin, path.bankCents);
                figures.bankMax = std::max(figures.bankMax, path.bankCents);
                figures.wordsMin = std::min(figures.wordsMin, path.words);
                figures.wordsMax = std::max(figures.wordsMax, path.words);
            }
            a.playWordsMin += figures.wordsMin;
            a.playWordsMax += figures.wordsMax;
            // Choices in different situations combine freely here, so the counts multiply: 2, 3
            // and 4 paths make 24.
            a.choicePaths *= double(figures.paths);
            a.perSituation.push_back(figures);
            FindSwings(p, a.swings);
            // Must come last, because moving `p` empties the paths that the steps above read.
            played.push_back(std::move(p));
        }
    }

    std::map<std::string, int> initial;
    for (const Field& id : profile.circle) {
        const Member* m = FindMember(story, id.text);
        // Counts rather than a set, so a member listed twice gives help twice. The fallback to the
        // raw id matches the one in Walk.
        ++initial[m ? m->name.text : id.text];
    }
    // Runs for every profile, since the report's memory section uses it even when the balances
    // come from BalanceSearch.
    a.memory = SearchPlaythroughs(story, profile, options);
    a.usesMemory = UsesMemory(profile);
    if (!a.usesMemory) {
        // The bank is written in whole units while all sums here are in cents.
        BalanceSearch(played, initial).Run(a, profile.initialBank * 100);
        // A balance of exactly zero is a good ending, so the bad one needs a lowest balance below
        // it.
        a.goodEnding = a.highest.cents >= 0;
        a.badEnding = a.lowest.cents < 0;
    } else {
        // What the story remembers decides what is played: only the whole-playthrough search knows.
        a.lowest.cents = a.memory.lowestCents;
        a.highest.cents = a.memory.highestCents;
        a.goodEnding = a.memory.goodEnding;
        a.badEnding = a.memory.badEnding;
        a.exact = a.memory.exact;
    }
    // FormatAnalysis prints only the first few and relies on this order. Equal swings stay in the
    // order they were found.
    std::stable_sort(a.swings.begin(), a.swings.end(), [](auto& x, auto& y) { return x.swing > y.swing; });
    return a;
}

namespace {

// Groups digits in threes, working from the right so that earlier commas don't shift later
// positions: 1234567 becomes 1234,567 and then 1,234,567. From 1e15 up it switches to three
// significant digits, such as 1.23e+18, which also keeps llround within range.
std::string Count(double value) {
    if (value >= 1e15) {
        std::ostringstream out;
        out.precision(3);
        out << value;
        return out.str();
    }
    std::string digits = std::to_string(int64_t(std::llround(value)));
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

// Takes a fraction from 0 to 1, so 0.4567 prints as 45.7%.
std::string Percent(double p) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << p * 100 << "%";
    return out.str();
}

// Rounds to the nearest minute but never below one, so a very short profile doesn't claim to take
// no time.
int Minutes(int words) { return std::max(1, int(std::lround(double(words) / kReadingWordsPerMinute))); }

std::string Range(int64_t min, int64_t max) {
    return min == max ? FormatMoney(min) : FormatMoney(min) + " to " + FormatMoney(max);
}

// The break is followed by as many spaces as the report's label column is wide, so every further
// choice lines up under the first.
std::string JoinChoices(const std::vector<std::string>& choices) {
    if (choices.empty()) return "(no choices)";
    std::string out;
    for (size_t i = 0; i < choices.size(); ++i) out += (i ? "\n              " : "") + choices[i];
    return out;
}

}  // namespace

std::string FormatAnalysis(const ProfileAnalysis& a) {
    const Profile& p = *a.profile;
    std::ostringstream out;
    out << p.id << " - " << p.name.text << " (" << p.color.text << ", profile " << p.number << ")\n";
    out << "  start       " << FormatMoney(p.initialBank * 100) << " and a circle of " << p.circle.size()
        << "\n";
    out << "  situations  " << a.situations << ": " << a.textSituations << " text, " << a.mailSituations
        << " mail, " << a.newsSituations << " news, in " << a.clusters << " clusters; " << a.nodes
        << " nodes\n";
    out << "  words       " << Count(a.words) << " in all; one playthrough reads " << Count(a.playWordsMin);
    if (a.playWordsMax != a.playWordsMin) out << " to " << Count(a.playWordsMax);
    // The upper figure is left out when both round to the same minute, even if the word counts
    // differ.
    out << " (about " << Minutes(a.playWordsMin);
    if (Minutes(a.playWordsMax) != Minutes(a.playWordsMin)) out << " to " << Minutes(a.playWordsMax);
    out << " min)\n";
    out << "  paths       " << Count(a.choicePaths) << " combinations of choices; " << Count(a.orders)
        << " orders of situations\n";
    out << "  per situation";
    // Six situations to a line: a comma inside a line, a break before every sixth after the first,
    // and a plain space before the very first.
    for (size_t i = 0; i < a.perSituation.size(); ++i)
        out << (i % 6 ? ", "
                : i   ? "\n               "
                      : " ")
            << a.perSituation[i].id << " " << Count(double(a.perSituation[i].paths));
    out << " paths\n";
    // The note tells how far to rely on the two amounts. Inexact figures of a remembering profile
    // with no samples drawn are outer bounds; all other inexact ones are estimates.
    out << "  balance     lowest " << FormatMoney(a.lowest.cents) << ", highest "
        << FormatMoney(a.highest.cents) << " at the end, the circle's help included"
        << (a.exact                                 ? ""
            : a.usesMemory && a.memory.samples == 0 ? " (outer bounds: the true ones lie within)"
                                                    : " (estimate: too many cases to weigh)")
        << "\n";
    out << "  endings     good " << (a.goodEnding ? "reachable" : "NOT reachable") << ", bad "
        << (a.badEnding ? "reachable" : "NOT reachable") << "\n";
    if (!a.usesMemory) {
        out << "  lowest by   " << JoinChoices(a.lowest.choices) << "\n";
        out << "  highest by  " << JoinChoices(a.highest.choices) << "\n";
    }
    const PlaythroughFigures& m = a.memory;
    const StoryShape& shape = a.shape;
    // epilogueLines is indexed by whether the line belongs to the good ending, so 1 is good and 0
    // is bad.
    out << "  memory      " << shape.choices << " choices, " << m.dominated.size() << " dominated; "
        << shape.delayedConsequences << " delayed consequences, " << shape.conditionalSituations
        << " conditional situations, " << shape.memberConditions << " circle conditions, "
        << shape.chanceTerms
        << " chance terms; epilogue lines that depend on play: " << shape.epilogueLines[1] << " good, "
        << shape.epilogueLines[0] << " bad\n";
    out << "  good ending " << Percent(m.goodProbability) << " for a player who picks replies at random";
    if (m.exact)
        out << " (exact, " << Count(double(m.states)) << " states weighed)\n";
    else if (!m.weighed)
        out << " (not weighed: too many balances to hold at once; --sample N estimates it from N "
               "playthroughs)\n";
    else
        out << " (an estimate from " << Count(double(m.samples)) << " sampled playthroughs, as asked)\n";
    // The certain cases are tested first, so a percentage appears only for a situation that can be
    // both skipped and played, and only when the states or samples were weighed.
    for (const SituationSkip& skip : m.skips)
        out << "  skipped     " << skip.id << ": "
            << (!skip.canSkip   ? "never"
                : !skip.canPlay ? "always"
                : !m.weighed    ? "in some playthroughs"
                                : "in " + Percent(skip.probability) + " of playthroughs")
            << " (when " << skip.situation->when.text << ")\n";
    for (const MarkValues& mark : m.marks) {
        out << "  mark        " << mark.name << " ends as ";
        for (size_t i = 0; i < mark.values.size(); ++i) out << (i ? ", " : "") << mark.values[i];
        out << "\n";
    }
    for (const DominatedChoice& d : m.dominated) {
        if (d.same)
            out << "  no dilemma  " << d.situation << "/" << d.node << ": \"" << FirstWords(d.label, 40)
                << "\" and \"" << FirstWords(d.other, 40) << "\" always end alike\n";
        else
            out << "  dominated   " << d.situation << "/" << d.node << ": \"" << FirstWords(d.label, 40)
                << "\" is never better than \"" << FirstWords(d.other, 40) << "\"\n";
    }
    if (!a.swings.empty()) {
        out << "  biggest swings\n";
        // At most five are shown, the largest first; the JSON output carries them all.
        for (size_t i = 0; i < a.swings.size() && i < 5; ++i) {
            const ChoiceSwing& s = a.swings[i];
            out << "    " << FormatMoney(s.swing) << "  " << s.situation << "/" << s.node << ": \""
                << FirstWords(s.options[0].label, 40) << "\" ("
                << Range(s.options[0].bankMin, s.options[0].bankMax) << ") or \""
                << FirstWords(s.options[1].label, 40) << "\" ("
                << Range(s.options[1].bankMin, s.options[1].bankMax) << ")\n";
        }
    }
    return out.str();
}

static nlohmann::json MemoryJson(const PlaythroughFigures& m) {
    using nlohmann::json;
    // Explicit arrays, because a default json value is null: an empty list would otherwise be
    // written as null instead of [].
    json skips = json::array(), marks = json::array(), dominated = json::array();
    for (const SituationSkip& s : m.skips)
        skips.push_back({{"situation", s.id},
                         {"condition", s.situation->when.text},
                         {"canSkip", s.canSkip},
                         {"canPlay", s.canPlay},
                         {"skipProbability", s.probability}});
    for (const MarkValues& mark : m.marks) marks.push_back({{"name", mark.name}, {"values", mark.values}});
    for (const DominatedChoice& d : m.dominated)
        dominated.push_back({{"situation", d.situation},
                             {"node", d.node},
                             {"reply", d.label},
                             {"other", d.other},
                             {"same", d.same}});
    return {
        {"exact", m.exact},
        {"states", m.states},
        {"samples", m.samples},
        {"tooLarge", m.tooLarge},
        {"weighed", m.weighed},
        {"stateBound", kMaxSearchStates},
        {"goodEndingProbability", m.goodProbability},
        {"finalBalance", {{"min", double(m.lowestCents) / 100.0}, {"max", double(m.highestCents) / 100.0}}},
        {"endings", {{"good", m.goodEnding}, {"bad", m.badEnding}}},
        {"skipped", skips},
        {"marks", marks},
        {"dominated", dominated}};
}

// Writes the same figures as FormatAnalysis for several profiles, but unrounded and complete.
// Reading minutes are the exception and are rounded as in the text.
std::string AnalysisJson(const std::vector<ProfileAnalysis>& analyses) {
    using nlohmann::json;
    json profiles = json::array();
    // Turns cents into whole units, so 12345 becomes 123.45. `initialBank` is already in whole
    // units and must not go through it.
    auto money = [](int64_t cents) { return double(cents) / 100.0; };
    for (const ProfileAnalysis& a : analyses) {
        json situations = json::array();
        for (const SituationFigures& s : a.perSituation)
            situations.push_back({{"id", s.id},
                                  {"app", AppName(s.app)},
                                  {"paths", s.paths},
                                  {"bankMin", money(s.bankMin)},
                                  {"bankMax", money(s.bankMax)},
                                  {"wordsMin", s.wordsMin},
                                  {"wordsMax", s.wordsMax}});
        json swings = json::array();
        for (const ChoiceSwing& s : a.swings) {
            json options = json::array();
            for (const OptionRange& o : s.options)
                options.push_back(
                    {{"label", o.label}, {"bankMin", money(o.bankMin)}, {"bankMax", money(o.bankMax)}});
            swings.push_back({{"situation", s.situation},
                              {"node", s.node},
                              {"swing", money(s.swing)},
                              {"options", options}});
        }
        // For a profile that uses memory, minChoices and maxChoices are empty lists, as no single
        // set of choices is kept for its extremes.
        profiles.push_back(
            {{"id", a.profile->id},
             {"number", a.profile->number},
             {"name", a.profile->name.text},
             {"color", a.profile->color.text},
             {"initialBank", a.profile->initialBank},
             {"situations",
              {{"total", a.situations},
               {"text", a.textSituations},
               {"mail", a.mailSituations},
               {"news", a.newsSituations}}},
             {"clusters", a.clusters},
             {"nodes", a.nodes},
             {"words", a.words},
             {"playthroughWords", {{"min", a.playWordsMin}, {"max", a.playWordsMax}}},
             {"readingMinutes", {{"min", Minutes(a.playWordsMin)}, {"max", Minutes(a.playWordsMax)}}},
             {"choicePaths", a.choicePaths},
             {"situationOrders", a.orders},
             {"finalBalance",
              {{"min", money(a.lowest.cents)},
               {"max", money(a.highest.cents)},
               {"exact", a.exact},
               {"minChoices", a.lowest.choices},
               {"maxChoices", a.highest.choices}}},
             {"endings", {{"good", a.goodEnding}, {"bad", a.badEnding}}},
             {"swings", swings},
             {"memory", MemoryJson(a.memory)},
             {"shape",
              {{"choices", a.shape.choices},
               {"delayedConsequences", a.shape.delayedConsequences},
               {"conditionalSituations", a.shape.conditionalSituations},
               {"memberConditions", a.shape.memberConditions},
               {"chanceTerms", a.shape.chanceTerms},
               {"epilogueLines", {{"good", a.shape.epilogueLines[1]}, {"bad", a.shape.epilogueLines[0]}}}}},
             {"perSituation", situations}});
    }
    // dump throws on a string that isn't valid UTF-8, so ids, names and the shortened reply texts
    // must all be valid by this point.
    return json{{"profiles", profiles}}.dump(2) + "\n";
}

}  // namespace content
