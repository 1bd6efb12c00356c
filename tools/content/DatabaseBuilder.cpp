/*
 * Numbers a parsed story and writes it into an in-memory SQLite database, handed back as the bytes
 * of a database file. AssignIds must run before BuildDatabase, because the rows link to each other
 * through the dbId fields it fills in. A Writer then creates the schema, fills the tables through
 * prepared statements and serializes the result. Names in the story are looked up and used at
 * once, so they must resolve before the build starts.
 */
#include "DatabaseBuilder.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "Prose.h"
#include "database/SchemaSql.h"
#include "database/Sqlite.h"

namespace content {

// Ids come from the profile's number: profile 2 gets clusters 201, 202 and situations 2001, 2002.
// The ranges of neighbouring profiles stay apart up to 100 clusters and 1000 situations.
void AssignIds(Story& story) {
    for (Profile& p : story.profiles) {
        for (size_t k = 0; k < p.clusters.size(); ++k) p.clusters[k].dbId = p.number * 100 + int(k) + 1;
        // Situations are numbered in playing order: each cluster's opening, then the rest.
        int next = 1;
        // 0 marks a situation not yet numbered, so one listed twice keeps its first number and
        // uses up no second one.
        auto number = [&](const std::string& id) {
            for (Situation& s : p.situations)
                if (s.id.text == id && s.dbId == 0) s.dbId = p.number * 1000 + next++;
        };
        for (const Cluster& c : p.clusters) {
            number(c.opening.text);
            for (const Field& s : c.situations) number(s.text);
        }
        // Situations that no cluster lists come last, so that none is left at 0.
        for (Situation& s : p.situations)
            if (s.dbId == 0) s.dbId = p.number * 1000 + next++;
        // Nodes come after the situations because a news node takes its situation's number, such
        // as 1002, as its id. Other nodes get a dotted path: p.s1.a for node a of situation s1 in
        // profile p.
        for (Situation& s : p.situations)
            for (Node& n : s.nodes)
                n.dbId =
                    s.app == App::News ? std::to_string(s.dbId) : p.id + "." + s.id.text + "." + n.id.text;
    }
}

namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

class Writer {
public:
    Writer(const Story& story, const std::vector<TranslationRow>& translations)
        : m_story(story), m_translations(translations), m_db(":memory:") {
        // The tables must exist before the first Prepare, since SQLite resolves table names when
        // it compiles a statement.
        m_db.Exec(kSchemaSql);
    }

    std::vector<uint8_t> Build() {
        // The story is const, so pointers are sorted in its place. The order of rows then follows
        // the profile numbers and not the order in which the story holds its profiles.
        std::vector<const Profile*> profiles;
        for (const Profile& p : m_story.profiles) profiles.push_back(&p);
        std::sort(profiles.begin(), profiles.end(), [](auto* a, auto* b) { return a->number < b->number; });

        auto profile = m_db.Prepare(
            "INSERT INTO Profile (ID, Color, Age, Education, Family, Residence, Occupation, Struggles, Goal, "
            "Challenges, Name, InitialBank, TeamMember, Cluster) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)");
        for (const Profile* p : profiles) {
            std::vector<std::string> members, clusters;
            for (const Field& id : p->circle) members.push_back(FindMember(m_story, id.text)->name.text);
            for (const Cluster& c : p->clusters) clusters.push_back(std::to_string(c.dbId));
            profile.BindAll(int64_t(p->number), p->color.text, p->age.text, p->education.text, p->family.text,
                            p->residence.text, p->occupation.text, p->struggles.text, p->goal.text,
                            p->challenges.text, p->name.text, std::to_string(p->initialBank), Join(members),
                            Join(clusters));
            Run(profile);
        }
        for (const Profile* p : profiles) WriteClustersAndSituations(*p);
        // Text rows are numbered by one counter that runs on across situations and profiles, so
        // this order also decides their RowId.
        for (const Profile* p : profiles)
            for (const Situation* s : ByDbId(*p)) WriteNodes(*s);
        WriteTeam();
        for (const Profile* p : profiles) WriteTypingSpeeds(*p);
        for (const Profile* p : profiles) WriteMemory(*p);
        WriteTranslations(m_db, m_story, m_translations);
        auto version = m_db.Prepare("INSERT INTO Version (Number, Note) VALUES (?, ?)");
        version.BindAll("1", "Built by keelstone-content from the story sources");
        Run(version);
        return Serialize();
    }

private:
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
    // is what lets one statement serve many rows.
    static void Run(DataBank::Statement& statement) {
        statement.Run();
        statement.Reset();
    }

    // Ascending dbId is the playing order that AssignIds laid down, whatever the order in the
    // sources.
    static std::vector<const Situation*> ByDbId(const Profile& p) {
        std::vector<const Situation*> list;
        for (const Situation& s : p.situations) list.push_back(&s);
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->dbId < b->dbId; });
        return list;
    }

    void WriteClustersAndSituations(const Profile& p) {
        auto cluster = m_db.Prepare(
            "INSERT INTO Cluster (ID, SituationSocialImpact, Situation, IsDone) VALUES (?, ?, ?, ?)");
        // The opening goes into a column of its own and the other situations into a list: opening
        // s1 and situations [s2] of profile 1 give 1001 and 1002.
        for (const Cluster& c : p.clusters) {
            std::vector<std::string> rest;
            for (const Field& s : c.situations)
                rest.push_back(std::to_string(FindSituation(p, s.text)->dbId));
            cluster.BindAll(int64_t(c.dbId), std::to_string(FindSituation(p, c.opening.text)->dbId),
                            Join(rest), Flag(false));
            Run(cluster);
        }
        auto situation =
            m_db.Prepare("INSERT INTO Situation (ID, APP, SitIndex, IsDone) VALUES (?, ?, ?, ?)");
        for (const Situation* s : ByDbId(p)) {
            // SitIndex holds the id of the situation's first node, so a situation needs at least
            // one node, and moving another to the front changes this column.
            situation.BindAll(int64_t(s->dbId), AppName(s->app), s->nodes.front().dbId, Flag(false));
            Run(situation);
        }
        WriteStoryTime(p);
    }

    void WriteStoryTime(const Profile& p) {
        auto span = m_db.Prepare("INSERT INTO ClusterTime (ClusterID, Start, End) VALUES (?, ?, ?)");
        for (const Cluster& c : p.clusters) {
            // A span needs both ends; a cluster with one date or none gets no row.
            if (!c.start || !c.end) continue;
            span.BindAll(int64_t(c.dbId), c.start->iso.text, c.end->iso.text);
            Run(span);
        }
        auto day = m_db.Prepare("INSERT INTO SituationTime (SituationID, Day) VALUES (?, ?)");
        for (const Situation* s : ByDbId(p)) {
            if (!s->day) continue;
            day.BindAll(int64_t(s->dbId), s->day->iso.text);
            Run(day);
        }
    }

    // Next: the follow-ups' ids, or "End".
    static std::string NextText(const Situation& s, const Node& n) {
        // The end mark wins over any listed follow-ups. Otherwise next: [b, c] becomes
        // p.s1.b,p.s1.c, and an empty list becomes an empty string.
        if (n.endsSituation) return "End";
        std::vector<std::string> ids;
        for (const Field& next : n.next) ids.push_back(FindNode(s, next.text)->dbId);
        return Join(ids);
    }

    // The defaults are what a node with no bank or circle effect writes, so the columns are filled
    // for such nodes too.
    struct Effects {
        std::string impact = "0", summary, member = "0", value = "0", message;
    };

    Effects EffectsOf(const Node& n) const {
        Effects e;
        if (n.bank) {
            e.impact = CentsToDecimal(n.bank->cents);
            e.summary = n.bank->summary.text;
        }
        if (n.circle) {
            e.member = std::to_string(FindMember(m_story, n.circle->member.text)->index);
            // Joining is 1 and leaving is -1; any other action writes 0, and its message is stored
            // all the same.
            e.value = n.circle->action == CircleAction::Join    ? "1"
                      : n.circle->action == CircleAction::Leave ? "-1"
                                                                : "0";
            e.message = n.circle->message.text;
        }
        return e;
    }

    void WriteNodes(const Situation& s) {
        if (s.app == App::Text) {
            auto text = m_db.Prepare(
                "INSERT INTO Text (RowId, ID, IsPlayer, Speaker, Content, Next, BankImpact, BankSummary, "
                "TeamMember, "
                "TeamValue, TeamMessage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const Node& n : s.nodes) {
                std::vector<std::string> lines;
                for (const Field& line : n.lines) lines.push_back(line.text);
                std::string content;
                for (size_t i = 0; i < lines.size(); ++i) content += (i ? "\n" : "") + lines[i];
                Effects e = EffectsOf(n);
                text.BindAll(int64_t(++m_textRow), n.dbId, Flag(n.fromPlayer), n.contact.text, content,
                             NextText(s, n), e.impact, e.summary, e.member, e.value, e.message);
                Run(text);
            }
        } else if (s.app == App::Mail) {
            auto mail = m_db.Prepare(
                "INSERT INTO Mail (ID, SitID, IsPlayer, Speaker, Subject, Content, Option, Next, BankImpact, "
                "BankSummary, TeamMember, TeamValue, TeamMessage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)");
            for (const Node& n : s.nodes) {
                std::vector<std::string> options;
                for (const Field& o : n.options) options.push_back(o.text);
                Effects e = EffectsOf(n);
                mail.BindAll(n.dbId, int64_t(s.dbId), Flag(n.fromPlayer), n.contact.text, n.subject.text,
                             n.body.text, Join(options), NextText(s, n), e.impact, e.summary, e.member,
                             e.value, e.message);
                Run(mail);
            }
        } else {
            auto news = m_db.Prepare(
                "INSERT INTO News (ID, Title, Content, Icon, BankImpact, BankSummary, ShowOrder) VALUES (?, "
                "?, ?, ?, ?, ?, ?)");
            // A news situation is written from its first node alone. The id is the situation's
            // number, which its nodes share, so a second row would repeat it. Circle effects have
            // no column here.
            const Node& n = s.nodes.front();
            Effects e = EffectsOf(n);
            news.BindAll(n.dbId, n.title.text, n.body.text, n.picture.text, e.impact, e.summary, int64_t(0));
            Run(news);
        }
    }

    void WriteTeam() {
        auto team = m_db.Prepare("INSERT INTO Team (ID, Member, Value, Message) VALUES (?, ?, ?, ?)");
        for (const Member& m : m_story.members) {
            // m.index is also the number EffectsOf puts into TeamMember, which ties a node's
            // circle effect to this row. Value starts at 1 for everyone.
            team.BindAll(int64_t(m.index), m.name.text, "1", m.note.text);
            Run(team);
        }
    }

    void WriteTypingSpeeds(const Profile& p) {
        auto speed =
            m_db.Prepare("INSERT INTO TypingSpeed (ProfileID, Speaker, WordsPerMinute) VALUES (?, ?, ?)");
        for (const Field* contact : TextContacts(p)) {
            speed.BindAll(int64_t(p.number), contact->text, int64_t(WordsPerMinute(p, contact->text)));
            Run(speed);
        }
    }

    void WriteMemory(const Profile& p) {
        auto memory =
            m_db.Prepare("INSERT INTO Memory (App, NodeID, Seq, Op, Name, Value) VALUES (?, ?, ?, ?, ?, ?)");
        auto branch = m_db.Prepare(
            "INSERT INTO Branch (App, NodeID, Position, Seq, Condition, Next) VALUES (?, ?, ?, ?, ?, ?)");
        auto when = m_db.Prepare("INSERT INTO SituationCondition (SitID, Condition) VALUES (?, ?)");
        for (const Situation* s : ByDbId(p)) {
            // A situation without a condition gets no row, rather than a row with empty text.
            if (!s->when.Empty()) {
                when.BindAll(int64_t(s->dbId), s->when.text);
                Run(when);
            }
            for (const Node& n : s->nodes) {
                // Seq keeps the effects in source order, which matters when two of them touch one
                // name: set then add differs from add then set.
                for (size_t k = 0; k < n.effects.size(); ++k) {
                    const Effect& e = n.effects[k];
                    memory.BindAll(AppName(s->app), n.dbId, int64_t(k), e.add ? "add" : "set", e.name.text,
                                   e.value);
                    Run(memory);
                }
                // Seq counts the alternatives of each follow-up from 0, in the order written.
                std::map<size_t, int64_t> seq;
                for (const Alternative& a : n.alternatives) {
                    std::string next = a.toEnd ? "End" : FindNode(*s, a.next.text)->dbId;
                    // The map starts a position at 0 on first use: alternatives at positions 0, 0,
                    // 1 get Seq 0, 1, 0.
                    branch.BindAll(AppName(s->app), n.dbId, int64_t(a.position), seq[a.position]++,
                                   a.condition.text, next);
                    Run(branch);
                }
            }
        }
        auto epilogue = m_db.Prepare(
            "INSERT INTO Epilogue (ProfileID, Good, Seq, Condition, Text) VALUES (?, ?, ?, ?, ?)");
        // Good and bad lines are counted apart: good, bad, good get Seq 0, 0, 1.
        int64_t good = 0, bad = 0;
        for (const EpilogueLine& line : p.epilogue) {
            epilogue.BindAll(int64_t(p.number), Flag(line.good), line.good ? good++ : bad++,
                             line.condition.text, line.text.text);
            Run(epilogue);
        }
    }

    std::vector<uint8_t> Serialize() {
        sqlite3_int64 size = 0;
        // With flags 0 SQLite returns a copy it has allocated, which is ours to free once the
        // bytes are in the vector.
        unsigned char* data = sqlite3_serialize(m_db.handle(), "main", &size, 0);
        if (!data)
            throw DataBank::SqliteError("cannot serialize the content database: " + m_db.ErrorMessage());
        std::vector<uint8_t> bytes(data, data + size);
        sqlite3_free(data);
        return bytes;
    }

    const Story& m_story;
    const std::vector<TranslationRow>& m_translations;
    DataBank::Connection m_db;
    int m_textRow = 0;
};

}  // namespace

std::vector<uint8_t> BuildDatabase(const Story& story, const std::vector<TranslationRow>& translations) {
    return Writer(story, translations).Build();
}

}  // namespace content
