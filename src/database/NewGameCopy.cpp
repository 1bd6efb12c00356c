#include "database/NewGameCopy.h"

#include <algorithm>
#include <exception>

#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "database/TableNames.h"
#include "host/Log.h"

namespace DataBank::NewGameCopy {
namespace {

bool HasTable(Connection& db, const std::string& schema, const std::string& table) {
    // Only the two fixed schema names come here; the table name is bound.
    Statement exists =
        db.Prepare("SELECT count(*) FROM " + std::string(schema == "SRCDB" ? "SRCDB" : "main") +
                   ".sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, table);
    return exists.Step() && exists.Int(0) > 0;
}

}  // namespace

const std::vector<std::string>& Tables() {
    static const std::vector<std::string> tables = {
        "BankHistory", "Cluster",     "Mail", "MailHistory", "News",    "Profile",        "Situation",
        "Team",        "TeamHistory", "Text", "TextHistory", "Version", "sqlite_sequence"};
    return tables;
}

const std::vector<std::string>& MemoryTables() {
    static const std::vector<std::string> tables = {"Memory", "Branch", "SituationCondition", "MemoryHistory",
                                                    "Epilogue"};
    return tables;
}

void Copy(const std::string& target, const std::string& source, const std::vector<std::string>& tables,
          bool newGame) {
    for (const std::string& table : tables) TableNames::RequireKnown(table);
    // The story step's kept connection would hold the database's log open under the copy.
    StoryStep::ReleaseConnection();
    Connection db(target);
    try {
        Statement attach = db.Prepare("ATTACH ? AS SRCDB");
        attach.Bind(1, source);
        attach.Run();
        // A database that cannot be removed usually sits in a folder that refuses new files, a
        // journal beside it included; in memory the reset still happens, and all at once: a
        // failing table leaves every table as it was rather than half of them emptied. A database
        // with a write-ahead log keeps it: a commit there is all-or-nothing as well.
        bool logged = false;
        {
            Statement mode = db.Prepare("PRAGMA main.journal_mode");
            logged = mode.Step() && mode.Text(0) == "wal";
        }
        if (!logged) db.Exec("PRAGMA journal_mode = MEMORY");
        // An unqualified name that the target lacks would resolve to the attached copy and empty
        // it instead, so every table must be there before anything is touched.
        for (const std::string& table : tables) {
            Statement exists =
                db.Prepare("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?");
            exists.Bind(1, table);
            if (!exists.Step() || exists.Int(0) == 0)
                throw SqliteError("no such table in " + target + ": " + table);
        }
        db.Exec("BEGIN");
        // The story bookkeeping of the old game goes with it.
        if (newGame)
            for (const std::string& table : StoryStep::BookkeepingTables())
                db.Exec("DROP TABLE IF EXISTS " + table);
        std::vector<std::string> all = tables;
        // The story memory's tables are there only in a database that has them: the marks of the
        // old game go, the shipped story's own rows come back.
        if (newGame)
            for (const std::string& table : MemoryTables()) {
                if (!HasTable(db, "main", table)) continue;
                if (HasTable(db, "SRCDB", table))
                    // Before the counters, which must come back exactly as shipped.
                    all.insert(std::find(all.begin(), all.end(), "sqlite_sequence"), table);
                else
                    db.Prepare("DELETE FROM " + TableNames::RequireKnown(table)).Run();
            }
        for (const std::string& table : all) {
            db.Prepare("DELETE FROM " + table).Run();
            const std::string insert = "INSERT INTO " + table + " SELECT * FROM SRCDB." + table + ";";
            host::Log::Info("Execute SQL:" + insert);
            db.Prepare(insert).Run();
        }
        db.Exec("COMMIT");
    } catch (...) {
        try {
            db.Exec("ROLLBACK");
        } catch (const std::exception&) {
            // Nothing was begun, or SQLite rolled back already.
        }
        db.Close();
        throw;
    }
    db.Close();
}

}  // namespace DataBank::NewGameCopy
