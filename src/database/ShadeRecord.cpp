/*
 * Stores the shade as versions in ShadeHistory and works out on Resume which of them the saved
 * story has reached. The test compares a version's Mark with the contact's present number of
 * TextHistory rows, so both must be counted by the same Speaker. FromHistory rebuilds simpler rows
 * from the message tables when no such record exists.
 */
#include "database/ShadeRecord.h"

#include <nlohmann/json.hpp>

#include "database/Sqlite.h"
#include "database/StoryStep.h"

namespace DataBank::ShadeRecord {
namespace {

// A JSON array keeps the boundaries between lines even when a line itself contains breaks or
// quotes.
std::string Join(const std::vector<std::string>& lines) { return nlohmann::json(lines).dump(); }

// A damaged value reads as no lines rather than stopping the load.
std::vector<std::string> Split(const std::string& text) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an array. Entries
    // that are not strings are skipped: ["A", 3, "B"] gives A and B.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_array()) return {};
    std::vector<std::string> out;
    for (const auto& line : parsed)
        if (line.is_string()) out.push_back(line.get<std::string>());
    return out;
}

}  // namespace

void Write(const Row& row, const std::string& textSpeaker) {
    StoryStep::Within([&](Connection& db) {
        // Mark: how many lines of the contact's threads were saved when the push came; -1 for a
        // push that is part of its own step.
        StoryStep::Write(db,
                         "CREATE TABLE IF NOT EXISTS ShadeHistory (Seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "Entry INTEGER, App TEXT, ID TEXT, Template TEXT, Lines TEXT, TimeMs INTEGER, "
                         "Speaker TEXT, Mark INTEGER)",
                         {});
        // The speaker is bound three times: for its column, for the empty test and for the count.
        // With 4 saved lines the Mark is 4, and the version counts once there are 5.
        StoryStep::Write(db,
                         "INSERT INTO ShadeHistory (Entry, App, ID, Template, Lines, TimeMs, Speaker, Mark) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, CASE WHEN ? = '' THEN -1 ELSE "
                         "(SELECT count(*) FROM TextHistory WHERE Speaker = ?) END)",
                         {row.entry, row.app, row.id, row.templateId, Join(row.lines), row.timeMs,
                          textSpeaker, textSpeaker, textSpeaker});
    });
}

// A version counts once the contact's saved lines have grown past its mark.
constexpr const char* kReached =
    "(v.Mark < 0 OR v.Mark < (SELECT count(*) FROM TextHistory t WHERE t.Speaker = v.Speaker))";

std::optional<std::vector<Row>> Resume() {
    std::vector<Row> out;
    const bool saved = StoryStep::ReadTable("ShadeHistory", [&](Connection& db) {
        // Picks the highest reached Seq of each Entry; an entry with none reached is left out. Any
        // later version is therefore unreached, which is what the EXISTS column reports. If Seq 5
        // has Mark -1 and Seq 9 has Mark 4 with 4 lines saved, Seq 5 is returned with
        // replacedUnsaid set.
        Statement rows = db.Prepare(
            std::string("SELECT s.Entry, s.App, s.ID, s.Template, s.Lines, s.TimeMs, "
                        "EXISTS (SELECT 1 FROM ShadeHistory w WHERE w.Entry = s.Entry AND w.Seq > s.Seq) "
                        "FROM ShadeHistory s WHERE s.Seq = (SELECT max(v.Seq) FROM ShadeHistory v "
                        "WHERE v.Entry = s.Entry AND ") +
            kReached + ") ORDER BY s.Entry");
        while (rows.Step())
            out.push_back({rows.Int(0), rows.Text(1), rows.Text(2), rows.Text(3), Split(rows.Text(4)),
                           rows.Int(5), rows.Int(6) != 0});
    });
    if (!saved) return std::nullopt;
    StoryStep::Within([](Connection& db) {
        // This condition is the exact opposite of kReached and must stay so. It runs after the
        // read, which still needs the later versions for replacedUnsaid. Left in place, they would
        // count as reached as soon as the replay added a line.
        StoryStep::Write(db,
                         "DELETE FROM ShadeHistory WHERE Mark >= 0 AND Mark >= (SELECT count(*) "
                         "FROM TextHistory t WHERE t.Speaker = ShadeHistory.Speaker)",
                         {});
    });
    return out;
}

std::vector<Row> FromHistory() {
    std::vector<Row> out;
    // With max() SQLite takes the other columns from the row holding the maximum.
    StoryStep::ReadTable("TextHistory", [&](Connection& db) {
        // Player lines are filtered out before grouping, so a reply does not hide the contact's
        // last line: of contact, contact, player, the second row is chosen. A NULL IsPlayer counts
        // as not the player.
        Statement rows = db.Prepare(
            "SELECT Speaker, Content, max(rowid) AS latest FROM TextHistory "
            "WHERE coalesce(IsPlayer, '') <> 'True' AND coalesce(Content, '') <> '' "
            "GROUP BY Speaker ORDER BY latest");
        while (rows.Step()) out.push_back({0, "Text", rows.Text(0), "", {rows.Text(0), rows.Text(1)}});
    });
    StoryStep::ReadTable("MailHistory", [&](Connection& db) {
        Statement rows = db.Prepare(
            "SELECT SitID, Speaker, Subject, max(rowid) AS latest FROM MailHistory "
            "WHERE coalesce(IsPlayer, '') <> 'True' GROUP BY SitID ORDER BY latest");
        while (rows.Step()) out.push_back({0, "Mail", rows.Text(0), "", {rows.Text(1), rows.Text(2)}});
    });
    return out;
}

}  // namespace DataBank::ShadeRecord
