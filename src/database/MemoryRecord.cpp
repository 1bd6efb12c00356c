/*
 * Stores and reads back what the story remembers: marks, conditions and ending texts. Reads go
 * through one helper that supplies a fallback value, while writes run inside StoryStep::Within so
 * that their statements share one step. A mark is changed by adding a row, and the newest row
 * counts. A chosen ending is saved as plain lines plus a flag in StoryState, and reading it back
 * needs both.
 */
#include "database/MemoryRecord.h"

#include <functional>

#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "database/Translations.h"
#include "host/Storage.h"

namespace DataBank::MemoryRecord {
namespace {

// The fallback stands unless ReadTable runs the callback, so each caller decides what an absent
// table means.
template <class Result>
Result Read(const char* table, Result none, const std::function<Result(Connection&)>& read) {
    Result out = none;
    StoryStep::ReadTable(table, [&](Connection& db) { out = read(db); });
    return out;
}

}  // namespace

long long Mark(const std::string& name) {
    return Read<long long>("MemoryHistory", 0, [&](Connection& db) -> long long {
        // IDs grow with each insert, so after writing 3 and then 5 the mark reads 5.
        Statement row = db.Prepare("SELECT Value FROM MemoryHistory WHERE Name = ? ORDER BY ID DESC LIMIT 1");
        row.Bind(1, name);
        return row.Step() ? row.Int(0) : 0;
    });
}

void WriteMark(int sitId, const std::string& name, long long value) {
    StoryStep::Within([&](Connection& db) {
        // A game saved before the story remembered anything gets the table on its first mark.
        StoryStep::Write(db,
                         "CREATE TABLE IF NOT EXISTS MemoryHistory (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "SitID INTEGER, Name TEXT, Value INTEGER)",
                         {});
        StoryStep::Write(db, "INSERT INTO MemoryHistory (SitID, Name, Value) VALUES (?, ?, ?)",
                         {int64_t(sitId), name, int64_t(value)});
    });
}

std::optional<std::string> SituationCondition(int sitId) {
    using Text = std::optional<std::string>;
    return Read<Text>("SituationCondition", std::nullopt, [&](Connection& db) -> Text {
        Statement row = db.Prepare("SELECT Condition FROM SituationCondition WHERE SitID = ? LIMIT 1");
        row.Bind(1, sitId);
        if (!row.Step() || row.Text(0).empty()) return std::nullopt;
        return row.Text(0);
    });
}

// Returns every line with its condition, untested; choosing among them is left to the caller.
std::vector<EpilogueLine> Epilogue(int profileId, bool good) {
    return Read<std::vector<EpilogueLine>>("Epilogue", {}, [&](Connection& db) {
        std::vector<EpilogueLine> lines;
        Statement rows =
            db.Prepare("SELECT Condition, Text FROM Epilogue WHERE ProfileID = ? AND Good = ? ORDER BY Seq");
        rows.Bind(1, profileId).Bind(2, good ? "True" : "False");
        Translations language(db);
        const std::string prefix =
            language.Key("Profile", std::to_string(profileId)) + ".epilogue." + (good ? "good." : "bad.");
        // The key number is the line's place in the result, not its Seq: lines with Seq 10 and 20
        // get keys ending in 1 and 2. Inserting a line in the middle therefore shifts the keys of
        // those after it.
        while (rows.Step())
            lines.push_back(
                {rows.Text(0), language.Line(prefix + std::to_string(lines.size() + 1), rows.Text(1))});
        return lines;
    });
}

// Counts good and bad endings together.
bool HasEpilogue(int profileId) {
    return Read<bool>("Epilogue", false, [&](Connection& db) {
        Statement row = db.Prepare("SELECT count(*) FROM Epilogue WHERE ProfileID = ?");
        row.Bind(1, profileId);
        return row.Step() && row.Int(0) > 0;
    });
}

void SaveChosenEpilogue(const std::vector<std::string>& lines) {
    StoryStep::Within([&](Connection& db) {
        StoryStep::Write(db, "CREATE TABLE IF NOT EXISTS StoryEpilogue (Seq INTEGER PRIMARY KEY, Text TEXT)",
                         {});
        // Old lines go first, so a shorter ending leaves no leftovers and numbering from 1 cannot
        // collide with existing keys.
        StoryStep::Write(db, "DELETE FROM StoryEpilogue", {});
        int64_t seq = 0;
        for (const std::string& line : lines)
            StoryStep::Write(db, "INSERT INTO StoryEpilogue (Seq, Text) VALUES (?, ?)", {++seq, line});
        // Written after the lines, since ChosenEpilogue returns nothing without this 1. StoryState
        // is not created here and must already exist.
        StoryStep::Write(db, "INSERT OR REPLACE INTO StoryState (Key, Value) VALUES ('Epilogue', 1)", {});
    });
}

std::optional<std::vector<std::string>> ChosenEpilogue() {
    using Lines = std::optional<std::vector<std::string>>;
    return Read<Lines>("StoryEpilogue", std::nullopt, [](Connection& db) -> Lines {
        Statement chosen = db.Prepare("SELECT Value FROM StoryState WHERE Key = 'Epilogue'");
        // The flag separates an ending saved with no lines, which gives an empty list, from no
        // ending chosen, which gives none.
        if (!chosen.Step() || chosen.Int(0) != 1) return std::nullopt;
        std::vector<std::string> lines;
        Statement rows = db.Prepare("SELECT Text FROM StoryEpilogue ORDER BY Seq");
        while (rows.Step()) lines.push_back(rows.Text(0));
        return lines;
    });
}

}  // namespace DataBank::MemoryRecord
