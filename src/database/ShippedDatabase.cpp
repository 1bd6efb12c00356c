/*
 * Loads the shipped database's bytes asynchronously and, separately, tests a database file on disk
 * by opening it, running SQLite's quick check and counting its profiles.
 */
#include "database/ShippedDatabase.h"

#include "database/Sqlite.h"
#include "host/Log.h"

namespace DataBank {

host::Routine ReadShippedDatabase(std::string name, std::shared_ptr<host::AssetRequest>& read) {
    const std::string url = host::Assets::Url(name);
    host::Log::Info("Start Loading");
    read = host::Assets::Read(url);
    // The lambda holds its own reference to the request, so the wait does not depend on what
    // `read` points to later.
    auto readDone = [request = read] { return request->isDone; };
    co_await host::WaitUntil(readDone);

    if (read->error.empty())
        host::Log::Info(read->error);
    else
        host::Log::Error(read->error);
    host::Log::Info("Loaded DB: " + std::to_string(read->bytes.size()));
}

std::string ShippedDatabaseProblem(const std::string& path) {
    try {
        Connection db(path);
        Statement check = db.Prepare("PRAGMA quick_check");
        if (!check.Step()) return "its check gave no answer";
        if (check.Text(0) != "ok") return check.Text(0);
        // A missing Profile table raises an error here, and the catch below returns its text as
        // the problem.
        Statement profiles = db.Prepare("SELECT count(*) FROM Profile");
        if (!profiles.Step() || profiles.Int(0) == 0) return "it lists no profile";
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace DataBank
