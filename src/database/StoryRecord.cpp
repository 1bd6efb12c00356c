/*
 * Stores the story's progress list, finished entries and named values in the working database.
 * Writes go through StoryStep::Within; reads go through Read, which prefers the active step's
 * connection and so sees what the step has written. A missing database or StoryState table is no
 * error: the loads give nullopt and IsFinished gives false.
 */
#include "database/StoryRecord.h"

#include <functional>

#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "host/Storage.h"

namespace DataBank::StoryRecord {
namespace {

std::string WorkingDatabase() { return host::Storage::DataPath() + "/Keelstone.db"; }

// Reads on the step's connection, or a connection of its own; none without the bookkeeping.
template <class Result>
std::optional<Result> Read(const std::function<Result(Connection&)>& read) {
    Connection* db = StoryStep::ActiveConnection();
    std::optional<Connection> own;
    if (!db) {
        // Checked first because opening a Connection would create an empty file.
        if (!host::Storage::Exists(WorkingDatabase())) return std::nullopt;
        // The optional lives until the function returns, so db stays valid while read runs.
        own.emplace(WorkingDatabase());
        db = &*own;
    }
    Statement exists =
        db->Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'StoryState'");
    if (!exists.Step() || exists.Int(0) == 0) return std::nullopt;
    return read(*db);
}

}  // namespace

// Replaces the whole list: the old rows go and the new ones are numbered from 1, so two entries
// get positions 1 and 2 and LoadProgress returns them in that order. The Progress value written
// with them tells a saved empty list from one never saved.
void SaveProgress(const std::vector<Entry>& entries) {
    StoryStep::Within([&](Connection& db) {
        StoryStep::Write(db, "DELETE FROM StoryProgress", {});
        int64_t position = 0;
        for (const Entry& e : entries)
            StoryStep::Write(
                db, "INSERT INTO StoryProgress (Position, AppExeId, SitId, ClusterId) VALUES (?, ?, ?, ?)",
                {++position, e.AppExeId, int64_t(e.SitId), int64_t(e.ClusterId)});
        StoryStep::Write(db, "INSERT OR REPLACE INTO StoryState (Key, Value) VALUES ('Progress', 1)", {});
    });
}

std::optional<std::vector<Entry>> LoadProgress() {
    if (GetValue("Progress").value_or(0) != 1) return std::nullopt;
    return Read<std::vector<Entry>>([](Connection& db) {
        std::vector<Entry> entries;
        Statement rows = db.Prepare("SELECT AppExeId, SitId, ClusterId FROM StoryProgress ORDER BY Position");
        while (rows.Step()) entries.push_back({rows.Text(0), int(rows.Int(1)), int(rows.Int(2))});
        return entries;
    });
}

void MarkFinished(const std::string& appExeId, int sitId) {
    StoryStep::Within([&](Connection& db) {
        StoryStep::Write(db, "INSERT OR IGNORE INTO StoryFinished (AppExeId, SitId) VALUES (?, ?)",
                         {appExeId, int64_t(sitId)});
    });
}

bool IsFinished(const std::string& appExeId, int sitId) {
    return Read<bool>([&](Connection& db) {
               Statement row =
                   db.Prepare("SELECT count(*) FROM StoryFinished WHERE AppExeId = ? AND SitId = ?");
               row.Bind(1, appExeId).Bind(2, sitId);
               // count(*) gives a row even when nothing matches, so the number decides and not
               // Step alone.
               return row.Step() && row.Int(0) > 0;
           })
        .value_or(false);
}

void SetValue(const std::string& key, int value) {
    StoryStep::Within([&](Connection& db) {
        StoryStep::Write(db, "INSERT OR REPLACE INTO StoryState (Key, Value) VALUES (?, ?)",
                         {key, int64_t(value)});
    });
}

std::optional<int> GetValue(const std::string& key) {
    // The outer optional is empty without the bookkeeping, the inner one when the key has no row
    // or a NULL value; callers get nullopt for both.
    std::optional<std::optional<int>> v = Read<std::optional<int>>([&](Connection& db) -> std::optional<int> {
        Statement row = db.Prepare("SELECT Value FROM StoryState WHERE Key = ?");
        row.Bind(1, key);
        if (!row.Step() || row.IsNull(0)) return std::nullopt;
        return int(row.Int(0));
    });
    return v ? *v : std::nullopt;
}

}  // namespace DataBank::StoryRecord
