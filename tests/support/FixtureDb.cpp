/*
 * Builds a throwaway SQLite file from the program's own schema and lets tests fill and query it.
 * Both Insert forms turn their arguments into one SQL text and hand it to InsertRows, which binds
 * the cells row by row. Value is a shortcut over Rows, so both read results as text.
 */
#include "FixtureDb.h"

#include <cstdio>
#include <stdexcept>

#include "database/SchemaSql.h"
#include "host/Storage.h"

namespace testing_support {

namespace {

// One "?" for each value, separated by commas: 3 gives "?,?,?".
std::string Placeholders(size_t n) {
    std::string list;
    for (size_t i = 0; i < n; ++i) list += i ? ",?" : "?";
    return list;
}

}  // namespace

FixtureDb::FixtureDb(const std::string& path) : m_path(path) {
    // Deleted before the connection opens, since the schema has to be created in an empty file.
    std::remove(path.c_str());
    m_db = DataBank::Connection(path);
    // A fixture never has to survive a power cut, so skip the syncs that make building it slow.
    m_db.Exec("PRAGMA synchronous = OFF");
    // One transaction around the whole schema, so SQLite does not commit after each statement.
    m_db.Exec(std::string("BEGIN;") + kSchemaSql + "\nCOMMIT;");
}

FixtureDb FixtureDb::Working() { return FixtureDb(host::Storage::DataPath() + "/Keelstone.db"); }

FixtureDb FixtureDb::ProfileCopy() {
    return FixtureDb(host::Storage::DataPath() + "/Keelstone_db_androidProfile.db");
}

FixtureDb& FixtureDb::Insert(const std::string& table, const std::vector<Row>& rows) {
    if (rows.empty()) return *this;
    // The first row sets the number of placeholders, so the other rows must have the same width.
    InsertRows("INSERT INTO " + table + " VALUES (" + Placeholders(rows.front().size()) + ")", rows);
    return *this;
}

FixtureDb& FixtureDb::Insert(const std::string& table, const std::vector<std::string>& columns,
                             const std::vector<Row>& rows) {
    std::string names;
    for (const std::string& c : columns) names += (names.empty() ? "" : ", ") + c;
    InsertRows("INSERT INTO " + table + " (" + names + ") VALUES (" + Placeholders(columns.size()) + ")",
               rows);
    return *this;
}

// Prepares the statement once and reuses it for all rows. A cell that is neither a number nor text
// is bound as NULL.
void FixtureDb::InsertRows(const std::string& sql, const std::vector<Row>& rows) {
    DataBank::Statement insert = m_db.Prepare(sql);
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            const Cell& cell = row[i];
            // SQLite numbers parameters from 1, so cell 0 goes to parameter 1.
            if (cell.isNumber)
                insert.Bind(int(i) + 1, cell.number);
            else if (cell.text)
                insert.Bind(int(i) + 1, *cell.text);
            else
                insert.BindNull(int(i) + 1);
        }
        insert.Run();
        // A statement that has run must be reset before it can take new bindings for the next row.
        insert.Reset();
    }
}

FixtureDb::Table FixtureDb::Rows(const std::string& sql) {
    DataBank::Statement query = m_db.Prepare(sql);
    Table table;
    while (query.Step()) {
        std::vector<std::string> row;
        for (int i = 0; i < query.ColumnCount(); ++i) row.push_back(query.Text(i));
        table.push_back(std::move(row));
    }
    return table;
}

std::string FixtureDb::Value(const std::string& sql) {
    Table table = Rows(sql);
    return table.empty() || table.front().empty() ? std::string() : table.front().front();
}

}  // namespace testing_support
