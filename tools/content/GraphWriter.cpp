/*
 * Turns one profile into DOT text in a single pass over its clusters, writing boxes for clusters
 * and situations, then nodes, then edges. Node names are built from the situation and node ids, so
 * an edge can be written before its target's own label has appeared. When the profile uses memory,
 * a playthrough search runs first, and its skip results decide which situation boxes are dashed.
 * The small helpers shorten story text for labels and quote it for DOT.
 */
#include "GraphWriter.h"

#include <sstream>

#include "PlaythroughSearch.h"
#include "Prose.h"
#include "StoryAnalyzer.h"

namespace content {

namespace {

// Makes a DOT quoted string. Quotes and backslashes get a backslash in front, and a real line
// break becomes the two characters \n, which Graphviz draws as a new line. Labels must therefore
// be joined with real line breaks and quoted once, at the end.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// The first line that says something: greetings such as "Dear Ms. Moreno," are skipped.
std::string Gist(const std::string& body) {
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A short line ending in a comma counts as a greeting; at 40 characters or more it is
        // taken as real text even with the comma.
        bool greeting = !line.empty() && line.back() == ',' && line.size() < 40;
        if (!line.empty() && !greeting) return line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // With nothing but empty lines and greetings, the whole body is used, so the label still shows
    // what there is.
    return body;
}

// The situation id is part of the key because DOT node names are shared by the whole graph, while
// a node is looked up within its situation.
std::string NodeKey(const Situation& s, const Node& n) { return Quote(s.id.text + "/" + n.id.text); }

std::string NodeLabel(const Story& story, const Situation& s, const Node& n) {
    std::string who = n.fromPlayer ? "Player" : n.contact.text;
    std::string label;
    if (s.app == App::News)
        label = "News: " + FirstWords(n.title.text, 40);
    else if (s.app == App::Mail)
        label = who + ": " + FirstWords(n.subject.text, 32) + "\n" + FirstWords(Gist(n.body.text), 40);
    else
        label = who + ": " + FirstWords(n.lines.empty() ? "" : n.lines.front().text, 40);
    if (n.bank) label += "\n" + FormatMoney(n.bank->cents) + " " + FirstWords(n.bank->summary.text, 28);
    if (n.circle) {
        const Member* m = FindMember(story, n.circle->member.text);
        // An id with no member entry is shown as it was written.
        std::string name = m ? m->name.text : n.circle->member.text;
        const char* verb = n.circle->action == CircleAction::Join    ? " joins"
                           : n.circle->action == CircleAction::Leave ? " leaves"
                                                                     : " writes";
        label += "\n" + name + verb;
    }
    return label;
}

// Matches by address, so the skips must come from a search over the same profile object. A
// situation without an entry counts as never skipped.
bool SkippedAtTimes(const std::vector<SituationSkip>& skips, const Situation& s) {
    for (const SituationSkip& skip : skips)
        if (skip.situation == &s) return skip.canSkip;
    return false;
}

}  // namespace

std::string ProfileGraph(const Story& story, const Profile& profile) {
    std::vector<SituationSkip> skips;
    // Without this search the list stays empty and no box is dashed.
    if (UsesMemory(profile)) skips = SearchPlaythroughs(story, profile).skips;
    std::ostringstream out;
    out << "digraph " << Quote(profile.id) << " {\n";
    // The ltail and lhead attributes on the edges between clusters only work with compound=true.
    out << "  rankdir=LR;\n  compound=true;\n  fontname=\"Inter\";\n";
    out << "  node [shape=box, style=\"rounded,filled\", fillcolor=white, fontname=\"Inter\", "
           "fontsize=10];\n";
    out << "  edge [fontname=\"Inter\", fontsize=9];\n";
    out << "  label=" << Quote(profile.name.text + " (" + profile.color.text + ")") << ";\n";
    std::string previousCluster;
    for (size_t ci = 0; ci < profile.clusters.size(); ++ci) {
        const Cluster& c = profile.clusters[ci];
        // Graphviz draws a box around a subgraph only if its name starts with "cluster", so the
        // prefix is needed here and on the situations.
        out << "  subgraph " << Quote("cluster_" + c.id.text) << " {\n";
        out << "    label=" << Quote(std::to_string(ci + 1) + ". " + c.id.text) << ";\n    style=rounded;\n";
        // The opening goes first: index 0 is what marks the situation that opens the cluster
        // further down.
        std::vector<const Field*> ids{&c.opening};
        for (const Field& f : c.situations) ids.push_back(&f);
        std::string firstNode;
        for (size_t k = 0; k < ids.size(); ++k) {
            const Situation* s = FindSituation(profile, ids[k]->text);
            if (!s || s->nodes.empty()) continue;
            std::string app = s->app == App::Text ? "text" : s->app == App::Mail ? "mail" : "news";
            out << "    subgraph " << Quote("cluster_" + c.id.text + "_" + s->id.text) << " {\n";
            std::string label = s->id.text + " (" + app + (k == 0 ? ", opens the cluster" : "") + ")";
            // A situation that can be skipped is drawn dashed, with the condition it needs.
            bool skippable = SkippedAtTimes(skips, *s);
            if (!s->when.Empty()) label += "\nwhen " + s->when.text;
            out << "      label=" << Quote(label)
                << ";\n      style=" << (skippable ? "\"rounded,dashed\"" : "rounded") << ";\n";
            for (const Node& n : s->nodes) {
                out << "      " << NodeKey(*s, n) << " [label=" << Quote(NodeLabel(story, *s, n));
                if (n.fromPlayer) out << ", fillcolor=\"#E8F0FE\"";
                if (&n == &s->nodes.front()) out << ", penwidth=2";
                out << "];\n";
            }
            // Each situation has its own end circle, keyed like a node with the id "end".
            std::string end = Quote(s->id.text + "/end");
            out << "      " << end
                << " [label=\"end\", shape=circle, style=filled, fillcolor=\"#DDDDDD\", fontsize=8];\n";
            out << "    }\n";
            for (const Node& n : s->nodes) {
                if (n.endsSituation) {
                    out << "    " << NodeKey(*s, n) << " -> " << end << ";\n";
                    continue;
                }
                for (size_t i = 0; i < n.next.size(); ++i) {
                    // Replies are numbered from 1 only when there is a choice; a single way on
                    // gets no text of its own.
                    std::string choice = n.next.size() > 1 ? std::to_string(i + 1) + ": " +
                                                                 FirstWords(ChoiceLabel(*s, n, i), 32)
                                                           : "";
                    bool branched = false;
                    for (const Alternative& a : n.alternatives) {
                        // Alternatives belong to one reply by its position. They are drawn before
                        // the plain edge, which then becomes their "else".
                        if (a.position != i) continue;
                        branched = true;
                        std::string to = a.toEnd ? end : Quote(s->id.text + "/" + a.next.text);
                        out << "    " << NodeKey(*s, n) << " -> " << to << " [style=dashed, label="
                            << Quote((choice.empty() ? "" : choice + "\n") + "if " + a.condition.text)
                            << "];\n";
                    }
                    out << "    " << NodeKey(*s, n) << " -> " << Quote(s->id.text + "/" + n.next[i].text);
                    // For the second reply with an alternative, the dashed edge reads "2: ..." and
                    // "if ...", and the plain one "2: ..." and "else".
                    std::string edge = choice + (branched ? (choice.empty() ? "else" : "\nelse") : "");
                    if (!edge.empty()) out << " [label=" << Quote(edge) << "]";
                    out << ";\n";
                }
            }
            // DOT edges join nodes, not boxes, so the first node of the first situation that has
            // any stands for the cluster.
            if (firstNode.empty()) firstNode = NodeKey(*s, s->nodes.front());
        }
        out << "  }\n";
        if (!previousCluster.empty() && !firstNode.empty())
            out << "  " << previousCluster << " -> " << firstNode << " [style=dotted, arrowhead=empty, ltail="
                << Quote("cluster_" + profile.clusters[ci - 1].id.text)
                << ", lhead=" << Quote("cluster_" + c.id.text) << "];\n";
        if (!firstNode.empty()) previousCluster = firstNode;
    }
    out << "}\n";
    return out.str();
}

}  // namespace content
