#include "database/StorageCheck.h"

#include <exception>

#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {

std::string CheckWorkingDatabase(const std::string& path) {
    static const char* const kTables[] = {"Profile",     "Cluster",     "Situation",  "Text",
                                          "Mail",        "News",        "Team",       "TextHistory",
                                          "MailHistory", "BankHistory", "TeamHistory"};
    try {
        Connection db(path);
        Statement check = db.Prepare("PRAGMA quick_check");
        if (!check.Step() || check.Text(0) != "ok") return "the database is damaged";
        for (const char* table : kTables) {
            Statement exists =
                db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
            exists.Bind(1, table);
            if (!exists.Step() || exists.Int(0) == 0)
                return std::string("the table ") + table + " is missing";
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

void SetAside(const std::string& path) {
    StoryStep::ReleaseConnection();
    // The database goes first: a crash after it leaves only side files without their database,
    // and those are deleted before a new one is written. Its log and journal keep their names
    // beside the new one, so the set-aside copy opens with everything it had committed.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::string from = path + suffix;
        if (!host::Storage::Exists(from)) continue;
        const std::string to = path + ".broken" + suffix;
        if (host::Storage::Rename(from, to))
            host::Log::Error("Set aside " + from + " as " + to);
        else
            host::Log::Error("Could not set aside " + from);
    }
    // The log's index is rebuilt from the log whenever it is missing.
    if (host::Storage::Exists(path + "-shm")) host::Storage::Delete(path + "-shm");
}

}  // namespace DataBank
