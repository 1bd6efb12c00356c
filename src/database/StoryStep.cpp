#include "database/StoryStep.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <exception>
#include <memory>
#include <optional>

#include "database/Sqlite.h"
#include "database/StorageTrouble.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {
namespace {

struct RecordedWrite {
    std::string sql;
    std::vector<SqlValue> values;
};

struct Unsaved {
    std::vector<RecordedWrite> writes;
    std::vector<std::function<void()>> after;
};

struct OpenStep {
    int depth = 0;
    std::unique_ptr<Connection> db;  // none: no working database yet, or writes are queued
    bool queued = false;             // the step only records (storage failed, or earlier steps wait)
    std::string error;
    Unsaved step;
};

OpenStep& Step() {
    static OpenStep s;
    return s;
}

Unsaved& Kept() {
    static Unsaved u;
    return u;
}

std::string WorkingDatabase() { return host::Storage::DataPath() + "/Keelstone.db"; }

// The connection of the last committed step, kept for the next one: opening a database and
// reading its schema again for every tap costs more than the tap's own writes. It holds no lock
// between steps. While it is open its file's inode cannot be reused, so a file deleted or
// replaced at the same path always shows as another inode, and a new connection is opened.
struct Held {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    std::unique_ptr<Connection> db;
};

Held& HeldConnection() {
    static Held h;
    return h;
}

bool SameFile(const Held& h, const std::string& path) {
    struct stat st {};
    return h.db && h.path == path && ::stat(path.c_str(), &st) == 0 && st.st_dev == h.dev &&
           st.st_ino == h.ino;
}

// Errors that come from the storage, not from the statement: worth waiting out.
bool IsStorageError(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

void Run(Connection& db, const RecordedWrite& w) {
    Statement statement = db.Prepare(w.sql);
    int i = 1;
    for (const SqlValue& v : w.values) {
        if (const auto* n = std::get_if<int64_t>(&v))
            statement.Bind(i, *n);
        else if (const auto* d = std::get_if<double>(&v))
            statement.Bind(i, *d);
        else
            statement.Bind(i, std::get<std::string>(v));
        ++i;
    }
    statement.Run();
}

void RollBack(Connection& db) {
    try {
        db.Exec("ROLLBACK");
    } catch (const std::exception&) {
        // SQLite rolled back on its own already.
    }
}

// With a write-ahead log a commit appends the step's pages to Keelstone.db-wal and syncs that one
// file once; a rollback journal costs four syncs and a file created and deleted per commit. The
// mode stays in the database file, so every later connection uses the log as well. FULL keeps
// each commit on the disk before the step's after-commit work runs. The log is copied back into
// the database every 200 pages (about 800 KB), a short write that no frame notices. A database
// that cannot change its mode now (read-only, or read by another connection) keeps its journal
// and is asked again by the next connection.
void UseWriteAheadLog(Connection& db) {
    try {
        db.Exec("PRAGMA main.journal_mode = WAL");
    } catch (const SqliteError&) {
        // The rollback journal is just as safe, only slower.
    }
    db.Exec("PRAGMA main.synchronous = FULL; PRAGMA main.wal_autocheckpoint = 200");
}

// A connection to the working database for a new step, in a transaction.
std::unique_ptr<Connection> OpenForStep() {
    const std::string path = WorkingDatabase();
    Held& held = HeldConnection();
    if (SameFile(held, path)) {
        std::unique_ptr<Connection> db = std::move(held.db);
        db->Exec("BEGIN IMMEDIATE");
        return db;
    }
    held = {};
    auto db = std::make_unique<Connection>(path);
    UseWriteAheadLog(*db);
    db->Exec("BEGIN IMMEDIATE");
    try {
        StoryStep::EnsureTables(*db);
    } catch (...) {
        RollBack(*db);
        throw;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        held.path = path;
        held.dev = st.st_dev;
        held.ino = st.st_ino;
    }
    return db;
}

// A connection whose step committed waits for the next step.
void KeepForNextStep(std::unique_ptr<Connection> db) {
    Held& held = HeldConnection();
    if (!held.path.empty()) held.db = std::move(db);
}

void RunAfter(std::vector<std::function<void()>>& after) {
    auto fns = std::move(after);
    after.clear();
    for (auto& fn : fns) fn();
}

// Commits `writes` in one transaction on a fresh connection; throws on failure.
void CommitAll(const std::vector<RecordedWrite>& writes) {
    Connection db(WorkingDatabase());
    UseWriteAheadLog(db);
    db.Exec("BEGIN IMMEDIATE");
    try {
        StoryStep::EnsureTables(db);
        for (const RecordedWrite& w : writes) Run(db, w);
        if (StoryStep::failCommitsForTest > 0) {
            --StoryStep::failCommitsForTest;
            throw SqliteError("database or disk is full (simulated)");
        }
        db.Exec("COMMIT");
    } catch (...) {
        RollBack(db);
        throw;
    }
}

void Keep(Unsaved&& step, const std::string& error) {
    Unsaved& kept = Kept();
    for (auto& w : step.writes) kept.writes.push_back(std::move(w));
    for (auto& fn : step.after) kept.after.push_back(std::move(fn));
    StorageTrouble::Report(StorageTrouble::Kind::Unwritable, error);
}

}  // namespace

const std::vector<std::string>& StoryStep::BookkeepingTables() {
    static const std::vector<std::string> tables = {"StoryProgress", "StoryFinished", "StoryState",
                                                    "StoryEpilogue", "StoryTimes"};
    return tables;
}

void StoryStep::EnsureTables(Connection& db) {
    // The unfinished nodes (the truth behind StateLoading.json), the finished nodes, and the
    // playthrough's own values (the active profile, whether it has ended).
    db.Exec(
        "CREATE TABLE IF NOT EXISTS StoryProgress (Position INTEGER PRIMARY KEY, AppExeId TEXT, "
        "SitId INTEGER, ClusterId INTEGER);"
        "CREATE TABLE IF NOT EXISTS StoryFinished (AppExeId TEXT, SitId INTEGER, PRIMARY KEY (AppExeId, "
        "SitId));"
        "CREATE TABLE IF NOT EXISTS StoryState (Key TEXT PRIMARY KEY, Value INTEGER);");
}

StoryStep::StoryStep() {
    OpenStep& s = Step();
    if (s.depth++ > 0) return;
    s.queued = false;
    s.error.clear();
    s.step = {};
    if (!Kept().writes.empty()) {
        // Earlier writes wait for the storage; this step lines up behind them.
        s.queued = true;
        return;
    }
    if (!host::Storage::Exists(WorkingDatabase())) return;
    try {
        s.db = OpenForStep();
    } catch (const std::exception& e) {
        s.queued = true;
        s.error = e.what();
    }
}

StoryStep::~StoryStep() {
    OpenStep& s = Step();
    if (m_committed || --s.depth > 0) return;
    // An error passed through the outermost step: none of the node's changes stay.
    if (s.db) {
        RollBack(*s.db);
        s.db.reset();
    }
    if (!s.step.writes.empty()) host::Log::Error("Story step rolled back after an error; the node replays");
    s.step = {};
}

void StoryStep::Commit() {
    OpenStep& s = Step();
    m_committed = true;
    if (--s.depth > 0) return;
    ++endedSteps;
    Unsaved step = std::move(s.step);
    s.step = {};
    std::unique_ptr<Connection> db = std::move(s.db);
    if (s.queued) {
        if (!step.writes.empty() || !step.after.empty())
            Keep(std::move(step), s.error.empty() ? "earlier changes are still waiting" : s.error);
        return;
    }
    if (db) {
        try {
            if (failCommitsForTest > 0) {
                --failCommitsForTest;
                throw SqliteError("database or disk is full (simulated)");
            }
            db->Exec("COMMIT");
        } catch (const std::exception& e) {
            RollBack(*db);
            db.reset();
            Keep(std::move(step), e.what());
            return;
        }
        KeepForNextStep(std::move(db));
    }
    RunAfter(step.after);
}

bool StoryStep::IsOpen() { return Step().depth > 0; }

Connection* StoryStep::ActiveConnection() { return Step().depth > 0 ? Step().db.get() : nullptr; }

bool StoryStep::ReadTable(const char* table, const std::function<void(Connection&)>& read) {
    Connection* db = ActiveConnection();
    std::optional<Connection> own;
    if (!db) {
        const std::string path = host::Storage::DataPath() + "/Keelstone.db";
        if (!host::Storage::Exists(path)) return false;
        own.emplace(path);
        db = &*own;
    }
    Statement exists = db->Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, table);
    if (!exists.Step() || exists.Int(0) == 0) return false;
    read(*db);
    return true;
}

void StoryStep::Write(Connection& db, std::string_view sql, const std::vector<SqlValue>& values) {
    OpenStep& s = Step();
    RecordedWrite w{std::string(sql), values};
    const bool inStep = s.depth > 0 && (s.queued || &db == s.db.get());
    if (inStep && s.queued) {
        s.step.writes.push_back(std::move(w));
        return;
    }
    try {
        Run(db, w);
    } catch (const SqliteError&) {
        if (!inStep || !IsStorageError(sqlite3_extended_errcode(db.handle()))) throw;
        // The rest of the step is only recorded; all of it is retried together.
        s.error = db.ErrorMessage();
        s.queued = true;
        RollBack(db);
    }
    if (inStep) s.step.writes.push_back(std::move(w));
}

void StoryStep::AfterCommit(std::function<void()> fn) {
    if (Step().depth > 0)
        Step().step.after.push_back(std::move(fn));
    else
        fn();
}

bool StoryStep::HasUnsaved() { return !Kept().writes.empty() || !Kept().after.empty(); }

bool StoryStep::RetryUnsaved() {
    Unsaved& kept = Kept();
    if (!HasUnsaved()) return true;
    try {
        CommitAll(kept.writes);
    } catch (const std::exception& e) {
        StorageTrouble::Report(StorageTrouble::Kind::Unwritable, e.what());
        return false;
    }
    kept.writes.clear();
    StorageTrouble::Clear();
    RunAfter(kept.after);
    return true;
}

void StoryStep::DiscardUnsaved() { Kept() = {}; }

void StoryStep::ReleaseConnection() {
    if (Step().depth == 0) HeldConnection() = {};
}

void StoryStep::Within(const std::function<void(Connection&)>& write) {
    StoryStep step;
    if (Connection* db = ActiveConnection()) {
        write(*db);
    } else if (IsOpen() && host::Storage::Exists(WorkingDatabase())) {
        // The step is waiting for the storage: its writes are recorded, not run.
        Connection own(WorkingDatabase());
        write(own);
    }
    step.Commit();
}

}  // namespace DataBank
