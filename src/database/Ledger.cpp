/*
 * Answers questions about money and the circle straight from the history rows. Both functions pass
 * a query to one helper, which chooses the connection and opens its own only when no story step is
 * active.
 */
#include "database/Ledger.h"

#include <functional>

#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "host/Storage.h"

namespace DataBank::Ledger {
namespace {

template <class Result>
Result Read(const std::function<Result(Connection&)>& read) {
    if (Connection* step = StoryStep::ActiveConnection()) return read(*step);
    const std::string path = host::Storage::DataPath() + "/Keelstone.db";
    // A missing file yields a default Result: no balance, or an empty list.
    if (!host::Storage::Exists(path)) return Result();
    Connection own(path);
    return read(own);
}

}  // namespace

std::optional<std::string> LatestBalance() {
    return Read<std::optional<std::string>>([](Connection& db) -> std::optional<std::string> {
        // Rows are appended, so the highest rowid is the latest change.
        Statement row = db.Prepare("SELECT Balance FROM BankHistory ORDER BY rowid DESC LIMIT 1");
        if (!row.Step()) return std::nullopt;
        return row.Text(0);
    });
}

std::vector<CircleRow> CircleRows() {
    return Read<std::vector<CircleRow>>([](Connection& db) {
        std::vector<CircleRow> rows;
        Statement row = db.Prepare("SELECT Member, Value FROM TeamHistory ORDER BY rowid");
        while (row.Step()) rows.push_back({row.Text(0), row.Text(1)});
        return rows;
    });
}

}  // namespace DataBank::Ledger
