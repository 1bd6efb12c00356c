#include "database/ShadeRecord.h"

#include <nlohmann/json.hpp>

#include "database/Sqlite.h"
#include "database/StoryStep.h"

namespace DataBank::ShadeRecord {
namespace {

std::string Join(const std::vector<std::string>& lines) { return nlohmann::json(lines).dump(); }

// A damaged value reads as no lines rather than stopping the load.
std::vector<std::string> Split(const std::string& text) {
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
        StoryStep::Write(db,
                         "INSERT INTO ShadeHistory (Entry, App, ID, Template, Lines, TimeMs, Speaker, Mark) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, CASE WHEN ? = '' THEN -1 ELSE "
                         "(SELECT count(*) FROM TextHistory WHERE Speaker = ?) END)",
                         {row.entry, row.app, row.id, row.templateId, Join(row.lines), row.timeMs,
                          textSpeaker, textSpeaker, textSpeaker});
    });
}

std::vector<Row> Read() {
    std::vector<Row> out;
    StoryStep::ReadTable("ShadeHistory", [&](Connection& db) {
        // A version pushed by an unfinished node is left out: the contact's saved lines have not
        // grown since.
        Statement rows = db.Prepare(
            "SELECT s.Entry, s.App, s.ID, s.Template, s.Lines, s.TimeMs FROM ShadeHistory s "
            "WHERE s.Seq = (SELECT max(v.Seq) FROM ShadeHistory v WHERE v.Entry = s.Entry AND "
            "(v.Mark < 0 OR v.Mark < (SELECT count(*) FROM TextHistory t WHERE t.Speaker = v.Speaker))) "
            "ORDER BY s.Entry");
        while (rows.Step())
            out.push_back(
                {rows.Int(0), rows.Text(1), rows.Text(2), rows.Text(3), Split(rows.Text(4)), rows.Int(5)});
    });
    return out;
}

}  // namespace DataBank::ShadeRecord
