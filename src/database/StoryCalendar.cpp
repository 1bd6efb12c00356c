/*
 * Builds the story calendar of the stored profile and keeps the StoryTimes table, which ties a
 * time to a row of a history table or of News. Read gathers each cluster's span and situations,
 * then the latest stamp. The two stamping functions write through StoryStep::Write and must run
 * after the row they stamp is written; Stamps joins the times back to their rows. Without a time
 * from stampNow, nothing is stamped.
 */
#include "database/StoryCalendar.h"

#include <set>

#include "database/Sqlite.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "database/TableNames.h"
#include "database/TextParsing.h"

namespace DataBank::StoryCalendar {
namespace {

// Preparing a query on a missing table throws, so optional tables are asked for here first.
bool HasTable(Connection& db, const char* table) {
    Statement exists = db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, table);
    return exists.Step() && exists.Int(0) > 0;
}

// A Cluster text of "3,7" gives 3 and 7 in that order; a profile without a row gives an empty
// list, and so an empty calendar.
std::vector<int> ClusterList(Connection& db, int profile) {
    std::vector<int> ids;
    Statement row = db.Prepare("SELECT Cluster FROM Profile WHERE ID = ?");
    row.Bind(1, profile);
    if (row.Step())
        for (const std::string& piece : Split(row.Text(0), ',')) ids.push_back(ParseInt(piece));
    return ids;
}

// False when the cluster has no span: then the profile has no story time at all.
bool ReadCluster(Connection& db, int id, const std::set<int>& started, Cluster& out) {
    out.id = id;
    {
        Statement span = db.Prepare("SELECT Start, End FROM ClusterTime WHERE ClusterID = ?");
        span.Bind(1, id);
        if (!span.Step()) return false;
        out.start = span.Text(0), out.end = span.Text(1);
    }
    Statement row = db.Prepare("SELECT SituationSocialImpact, Situation, IsDone FROM Cluster WHERE ID = ?");
    row.Bind(1, id);
    // A cluster with a span but no row of its own still counts, with its dates and no situations.
    if (!row.Step()) return true;
    // The flag is stored as text: anything but exactly "True", NULL included, means not done.
    out.done = row.Text(2) == "True";
    // The opening situation comes first, then the listed ones: "12" with "13,14" gives 12, 13, 14.
    std::vector<int> ids = {ParseInt(row.Text(0))};
    for (const std::string& piece : Split(row.Text(1), ','))
        if (!piece.empty()) ids.push_back(ParseInt(piece));  // a cluster of its opening alone
    for (int sit : ids) {
        Situation s{sit, false, started.count(sit) > 0, {}};
        Statement done = db.Prepare("SELECT IsDone FROM Situation WHERE ID = ?");
        done.Bind(1, sit);
        // A situation without a row counts as not done.
        s.done = done.Step() && done.Text(0) == "True";
        Statement pin = db.Prepare("SELECT Day FROM SituationTime WHERE SituationID = ?");
        pin.Bind(1, sit);
        if (pin.Step()) s.pinnedDay = pin.Text(0);
        out.situations.push_back(std::move(s));
    }
    return true;
}

// The primary key allows one stamp per row, which is what lets INSERT OR REPLACE overwrite an
// earlier one.
void EnsureStampTable(Connection& db) {
    StoryStep::Write(db,
                     "CREATE TABLE IF NOT EXISTS StoryTimes (HistoryTable TEXT, RowID INTEGER, At TEXT, "
                     "PRIMARY KEY (HistoryTable, RowID))",
                     {});
}

}  // namespace

Calendar Read() {
    Calendar calendar;
    const std::optional<int> profile = StoryRecord::GetValue("Profile");
    if (!profile) return calendar;
    StoryStep::ReadTable("ClusterTime", [&](Connection& db) {
        std::set<int> started;
        // Without this table no situation counts as started.
        if (HasTable(db, "StoryProgress")) {
            Statement rows = db.Prepare("SELECT SitId FROM StoryProgress");
            while (rows.Step()) started.insert(int(rows.Int(0)));
        }
        for (int id : ClusterList(db, *profile)) {
            Cluster cluster;
            if (!ReadCluster(db, id, started, cluster)) {
                // Clusters already read are dropped too: if the third of three has no span, the
                // calendar comes back empty, without a latest stamp.
                calendar.clusters.clear();
                return;
            }
            calendar.clusters.push_back(std::move(cluster));
        }
        if (calendar.clusters.empty() || !HasTable(db, "StoryTimes")) return;
        // max compares the stamps as text, so their text order has to match their time order. On
        // an empty table it yields NULL, which coalesce turns into "".
        Statement latest = db.Prepare("SELECT coalesce(max(At), '') FROM StoryTimes");
        if (latest.Step()) calendar.latestStamp = latest.Text(0);
    });
    return calendar;
}

void StampNewest(Connection& db, std::string_view table) {
    // A table name cannot be a bound parameter, so it goes through RequireHistory before it is
    // joined into the SQL below.
    const std::string name = TableNames::RequireHistory(std::string(table));
    const std::string at = stampNow ? stampNow() : std::string();
    // Leaves before the table is created, so a game without story time gets no StoryTimes from
    // here.
    if (at.empty()) return;
    EnsureStampTable(db);
    // The row is named by a query rather than a remembered id, so a write kept for a retry
    // stamps the row its own retry wrote.
    StoryStep::Write(
        db,
        "INSERT OR REPLACE INTO StoryTimes (HistoryTable, RowID, At) SELECT ?, max(rowid), ? FROM " + name,
        {name, at});
}

// Stamps the News rows bearing this title; when none does, the SELECT is empty and no stamp is
// written.
void StampNews(Connection& db, const std::string& title) {
    const std::string at = stampNow ? stampNow() : std::string();
    if (at.empty()) return;
    EnsureStampTable(db);
    StoryStep::Write(db,
                     "INSERT OR REPLACE INTO StoryTimes (HistoryTable, RowID, At) "
                     "SELECT 'News', rowid, ? FROM News WHERE Title = ?",
                     {at, title});
}

std::map<std::string, std::string> Stamps(std::string_view table) {
    // Each list reads its rows by its own key: the message id, the item's title, the row.
    const std::string key = table == "TextHistory" || table == "MailHistory" ? "h.ID"
                            : table == "News"                                ? "h.Title"
                                                                             : "h.rowid";
    const std::string name = table == "News" ? "News" : TableNames::RequireHistory(std::string(table));
    // Rows without a stamp are absent. When two rows share a key, the one read later wins.
    std::map<std::string, std::string> out;
    StoryStep::ReadTable("StoryTimes", [&](Connection& db) {
        // The inner join leaves out stamps whose row no longer exists.
        Statement rows = db.Prepare("SELECT " + key + ", s.At FROM StoryTimes s JOIN " + name +
                                    " h ON h.rowid = s.RowID WHERE s.HistoryTable = ?");
        rows.Bind(1, table);
        while (rows.Step()) out[rows.Text(0)] = rows.Text(1);
    });
    return out;
}

}  // namespace DataBank::StoryCalendar
