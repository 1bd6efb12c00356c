/*
 * Stores the player's chosen replies in ChoiceHistory and reads them back together with what each
 * one changed, and lists the bank's steps. Writing goes through StoryStep::Within and reading
 * through StoryStep::ReadTable; row numbers are handed out as text, to look up story times.
 */
#include "database/ChoiceRecord.h"

#include <functional>
#include <optional>

#include "database/Sqlite.h"
#include "database/StoryCalendar.h"
#include "database/StoryStep.h"
#include "host/Storage.h"

namespace DataBank::ChoiceRecord {
namespace {

template <class Result>
Result ReadFrom(const char* table, const std::function<Result(Connection&)>& read) {
    // Starts out empty, so the caller gets an empty list when the read is not run.
    Result out{};
    StoryStep::ReadTable(table, [&](Connection& db) { out = read(db); });
    return out;
}

}  // namespace

void Write(const std::string& app, int sitId, const std::string& fromId, const std::string& chosenId,
           const std::string& label) {
    StoryStep::Within([&](Connection& db) {
        StoryStep::Write(db,
                         "CREATE TABLE IF NOT EXISTS ChoiceHistory (Seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "App TEXT, SitID INTEGER, FromID TEXT, ChosenID TEXT, Label TEXT)",
                         {});
        // Nothing in the table forbids a second row for the same node, so the old one has to go
        // first. The app is part of the match because a text and a mail may share an id. The new
        // row gets a higher Seq and moves to the end of the order.
        StoryStep::Write(db, "DELETE FROM ChoiceHistory WHERE App = ? AND FromID = ?", {app, fromId});
        StoryStep::Write(
            db, "INSERT INTO ChoiceHistory (App, SitID, FromID, ChosenID, Label) VALUES (?, ?, ?, ?, ?)",
            {app, int64_t(sitId), fromId, chosenId, label});
        // Must follow the insert, as it stamps the newest row.
        StoryCalendar::StampNewest(db, "ChoiceHistory");
    });
}

std::vector<Choice> Read() {
    // GROUP BY leaves one row per reply; a node of three rows would otherwise return its choice
    // three times. The left joins keep a choice whose reply or member is not found, with empty
    // texts.
    return ReadFrom<std::vector<Choice>>("ChoiceHistory", [](Connection& db) {
        // The chosen reply's row holds what finishing it changes; a node's rows share it.
        // A row changes the circle only when it has a message; its member is a Team row's ID.
        Statement rows = db.Prepare(
            "SELECT c.App, c.SitID, c.Label, coalesce(r.BankImpact, ''), coalesce(r.BankSummary, ''), "
            "CASE WHEN coalesce(r.TeamMessage, '') = '' THEN '' ELSE coalesce(tm.Member, '') END, "
            "CASE WHEN coalesce(r.TeamMessage, '') = '' THEN '' ELSE coalesce(r.TeamValue, '') END, "
            "c.Seq FROM ChoiceHistory c "
            "LEFT JOIN (SELECT 'Text' AS App, ID, BankImpact, BankSummary, TeamMember, TeamValue, "
            "TeamMessage "
            "           FROM Text GROUP BY ID "
            "           UNION ALL SELECT 'Mail', ID, BankImpact, BankSummary, TeamMember, TeamValue, "
            "TeamMessage "
            "           FROM Mail GROUP BY ID) r ON r.App = c.App AND r.ID = c.ChosenID "
            "LEFT JOIN Team tm ON tm.ID = CAST(r.TeamMember AS INTEGER) "
            "ORDER BY c.Seq");
        std::vector<Choice> out;
        // Filled by position, so the columns must stay in the order of Choice's fields.
        while (rows.Step())
            out.push_back({rows.Text(0), int(rows.Int(1)), rows.Text(2), rows.Text(3), rows.Text(4),
                           rows.Text(5), rows.Text(6), rows.Text(7)});
        return out;
    });
}

std::vector<BankStep> BankSteps() {
    return ReadFrom<std::vector<BankStep>>("BankHistory", [](Connection& db) {
        std::vector<BankStep> out;
        Statement rows = db.Prepare("SELECT BankImpact, Balance, rowid FROM BankHistory ORDER BY rowid");
        while (rows.Step()) out.push_back({rows.Text(0), rows.Text(1), rows.Text(2)});
        return out;
    });
}

}  // namespace DataBank::ChoiceRecord
