#pragma once
// Shared by the start page's tests and its end-to-end tests: an assets folder holding the art and
// sounds of the source tree beside a small shipped database of three profiles.
#include <filesystem>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "host/Storage.h"

namespace start_testing {

using Table = testing_support::FixtureDb::Table;

// Mara plays a real first situation; Theo and Ida have nothing left to play, so their games end at
// once, badly for Theo (a negative start) and well for Ida. Theo has no struggles.
inline void FillShippedRows(testing_support::FixtureDb& db) {
    using Row = testing_support::FixtureDb::Row;
    db.Insert("Profile",
              std::vector<Row>{
                  {1, "Green", "29", "Second year at Harbour College", "Lives with her brother Sam (17)",
                   "A shared flat on Dock Road", "Night-shift baker", "An old debt to a payday lender",
                   "Save <bold>$300<end> by spring.", "Rent, a failing oven and a brother who needs her.",
                   "Mara Quill", "400", "Ann,Ben", "1"},
                  {2, "Blue", "41", "Trade school", "Married, two children", "A rented house on Hill Lane",
                   "Bus driver", "", "Keep the family <italic>afloat<end>.",
                   "Overtime cuts and a leaking roof.", "Theo Lark", "-50", "", "2"},
                  {3, "Orange", "23", "", "", "", "Courier", "Nights without sleep", "Keep going.",
                   "Everything.", "Ida Fenn", "10", "", "2"},
              });
    db.Insert("Cluster", {{1, "10", "11", "False"}, {2, "20", "21", "False"}});
    db.Insert("Situation", {{10, "Text", "t1", "False"},
                            {11, "Text", "s1", "False"},
                            {20, "Text", "u1", "True"},
                            {21, "Text", "v1", "True"}});
    db.Insert("Text", {{1, "t1", "False", "Ann", "Are you awake?", "End", "0", "", "0", "0", ""},
                       {2, "s1", "False", "Ben", "Bread tonight?", "End", "0", "", "0", "0", ""},
                       {3, "u1", "False", "Ann", "Done.", "End", "0", "", "0", "0", ""},
                       {4, "v1", "False", "Ben", "Done too.", "End", "0", "", "0", "0", ""}});
    // The endings' own words: Ida's second line never holds, Theo's only for his bad ending.
    db.Insert("Epilogue", {{3, "True", 1, "", "Ida sleeps at last."},
                           {3, "True", 2, "members > 5", "A crowd came to help."},
                           {3, "True", 3, "members == 1", "One friend stayed."},
                           {2, "True", 1, "", "Theo keeps the house."},
                           {2, "False", 1, "", "Theo sells the van."}});
    // The counter this row moves is what a reset must bring back exactly.
    db.Insert("Version", {"Number", "Note"}, {{"1", "fixture"}});
}

class ShippedAssets {
public:
    ShippedAssets() {
        namespace fs = std::filesystem;
        for (const char* kind : {"svg", "sounds"})
            fs::create_directory_symlink(fs::path(KEELSTONE_SOURCE_DIR) / "assets" / kind, dir.File(kind));
        FillShippedRows(db);
    }
    std::string DatabasePath() const { return dir.File("Keelstone_db_v1.db"); }

    testing_support::TempDir dir;
    testing_support::FixtureDb db{dir.File("Keelstone_db_v1.db")};
};

// Rows of a query on any database file, every value as text; the connection closes at once.
inline Table Rows(const std::string& path, const std::string& sql) {
    DataBank::Connection db(path);
    DataBank::Statement query = db.Prepare(sql);
    Table table;
    while (query.Step()) {
        std::vector<std::string> row;
        for (int i = 0; i < query.ColumnCount(); ++i) row.push_back(query.Text(i));
        table.push_back(std::move(row));
    }
    return table;
}

inline void Exec(const std::string& path, const std::string& sql) {
    DataBank::Connection db(path);
    db.Exec(sql);
}

inline std::string WorkingDb() { return host::Storage::DataPath() + "/Keelstone.db"; }
inline std::string ProfileCopy() { return host::Storage::DataPath() + "/Keelstone_db_androidProfile.db"; }
inline std::string ProgressFile() { return host::Storage::DataPath() + "/StateLoading.json"; }

}  // namespace start_testing
