#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/Sqlite.h"

namespace testing_support {

// A small database built from the one schema, filled by the test with a few rows:
//
//   FixtureDb db = FixtureDb::Working();
//   db.Insert("Situation", {{3, "Text", "t1", "False"}});
//   db.Insert("TextHistory", {"ID", "Speaker", "Content"}, {{1, "Ann", "hi"}});
//   EXPECT_EQ(db.Rows("SELECT Speaker FROM TextHistory"), (FixtureDb::Table{{"Ann"}}));
class FixtureDb {
public:
    // One value of a row: text, an integer or NULL.
    struct Cell {
        std::optional<std::string> text;
        int64_t number = 0;
        bool isNumber = false;
        Cell(const char* t) : text(t) {}
        Cell(std::string t) : text(std::move(t)) {}
        Cell(int n) : number(n), isNumber(true) {}
        Cell(int64_t n) : number(n), isNumber(true) {}
        Cell(std::nullptr_t) {}
    };
    using Row = std::vector<Cell>;
    // Query results, every value as text (NULL as "").
    using Table = std::vector<std::vector<std::string>>;

    // Creates the file at `path` afresh (any old one is removed) with every table of the schema.
    explicit FixtureDb(const std::string& path);
    // Keelstone.db / Keelstone_db_androidProfile.db in the current data directory.
    static FixtureDb Working();
    static FixtureDb ProfileCopy();

    // Rows with a value for every column, in the table's column order.
    FixtureDb& Insert(const std::string& table, const std::vector<Row>& rows);
    // Rows with values for the named columns only; the others stay NULL.
    FixtureDb& Insert(const std::string& table, const std::vector<std::string>& columns,
                      const std::vector<Row>& rows);

    Table Rows(const std::string& sql);
    // The first column of the first row, "" when there is none.
    std::string Value(const std::string& sql);
    void Exec(const std::string& sql) { m_db.Exec(sql); }
    const std::string& path() const { return m_path; }

private:
    void InsertRows(const std::string& sql, const std::vector<Row>& rows);

    std::string m_path;
    DataBank::Connection m_db;
};

}  // namespace testing_support
