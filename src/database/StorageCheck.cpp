#include "database/StorageCheck.h"

#include <exception>

#include "database/Sqlite.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {

std::string CheckWorkingDatabase(const std::string& path) {
    static const char* const kTables[] = {"Profile", "Cluster",     "Situation",   "Text",
                                          "Mail",    "News",        "Team",        "TextHistory",
                                          "MailHistory", "BankHistory", "TeamHistory"};
    try {
        Connection db(path);
        Statement check = db.Prepare("PRAGMA quick_check");
        if (!check.Step() || check.Text(0) != "ok") return "the database is damaged";
        for (const char* table : kTables) {
            Statement exists = db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
            exists.Bind(1, table);
            if (!exists.Step() || exists.Int(0) == 0) return std::string("the table ") + table + " is missing";
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

void SetAside(const std::string& path) {
    for (const std::string& from : {path + "-journal", path}) {
        if (!host::Storage::Exists(from)) continue;
        const std::string to = from == path ? path + ".broken" : path + ".broken-journal";
        if (host::Storage::Rename(from, to))
            host::Log::Error("Set aside " + from + " as " + to);
        else
            host::Log::Error("Could not set aside " + from);
    }
}

}  // namespace DataBank
