#include "database/StorageCheck.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {

namespace {

// Why the database at `path` cannot be played, opened as it is ("" when it can).
std::string Check(const std::string& path) {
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

// The values a game keeps for its whole life: a log that changes them belongs to another game.
std::map<std::string, int64_t> Identity(const std::string& path) {
    std::map<std::string, int64_t> identity;
    try {
        Connection db(path);
        Statement exists =
            db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'StoryState'");
        if (!exists.Step() || exists.Int(0) == 0) return identity;
        Statement rows = db.Prepare(
            "SELECT Key, Value FROM StoryState WHERE Key IN ('Profile', 'ChanceSeed') AND "
            "Value IS NOT NULL");
        while (rows.Step()) identity[rows.Text(0)] = rows.Int(1);
    } catch (const std::exception&) {
        // Unreadable: the checks say why.
    }
    return identity;
}

// Every row of a history table, keyed by rowid. A game only ever adds to its history, so its own
// log keeps every row the database already holds.
std::map<int64_t, std::string> History(Connection& db, const char* table) {
    std::map<int64_t, std::string> rows;
    Statement read = db.Prepare(std::string("SELECT rowid, * FROM ") + table);
    while (read.Step()) {
        std::string row;
        for (int c = 1; c < read.ColumnCount(); ++c) row += read.Text(c) + '\x1f';
        rows[read.Int(0)] = std::move(row);
    }
    return rows;
}

// The first history table of which `replayed` lost or changed a row `alone` holds; none when
// every row is still there.
std::optional<std::string> LostHistory(const std::string& alone, const std::string& replayed) {
    Connection before(alone), after(replayed);
    for (const char* table : {"TextHistory", "MailHistory", "BankHistory", "TeamHistory"}) {
        const std::map<int64_t, std::string> was = History(before, table), is = History(after, table);
        for (const auto& [rowid, row] : was)
            if (auto it = is.find(rowid); it == is.end() || it->second != row) return std::string(table);
    }
    return std::nullopt;
}

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | bytes[at + i];
    return v;
}

std::vector<uint8_t> Head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// Why the write-ahead log beside `path` is not this database's own ("" when it may be): its page
// size differs, or the database reads well alone and the log damages it, turns it into another
// game or takes away history it holds. All is tried on copies, so nothing is replayed into the
// real file meanwhile.
std::string ForeignLog(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string wal = path + "-wal";
    const std::vector<uint8_t> log = Head(wal, 32), db = Head(path, 100);
    // SQLite ignores a log without a whole header.
    if (log.size() < 32 || db.size() < 100) return "";
    const uint32_t magic = BigEndian(log, 0, 4);
    if (magic != 0x377f0682 && magic != 0x377f0683) return "";
    const uint32_t logPage = BigEndian(log, 8, 4);
    uint32_t dbPage = BigEndian(db, 16, 2);
    if (dbPage == 1) dbPage = 65536;
    if (logPage != dbPage)
        return "its pages are " + std::to_string(logPage) + " bytes, the database's " +
               std::to_string(dbPage);

    std::string folder = (fs::temp_directory_path() / "keelstone-check-XXXXXX").string();
    if (!mkdtemp(folder.data())) return "";
    std::string why;
    try {
        const std::string alone = folder + "/alone.db", replayed = folder + "/replayed.db";
        fs::copy_file(path, alone);
        fs::copy_file(path, replayed);
        fs::copy_file(wal, replayed + "-wal");
        // A database that does not read alone may need its log to be whole (a checkpoint cut
        // short); then the log is its own as far as anyone can tell.
        if (Check(alone).empty()) {
            const std::map<std::string, int64_t> own = Identity(alone), other = Identity(replayed);
            bool sameGame = true;
            for (const auto& [key, value] : own) {
                auto it = other.find(key);
                if (it == other.end()) {
                    sameGame = false;  // a new game begun over the old one, its bookkeeping gone
                } else if (it->second != value) {
                    sameGame = false;
                    if (why.empty())
                        why = "it changes the game's " + key + " from " + std::to_string(value) + " to " +
                              std::to_string(it->second);
                }
            }
            if (const std::string withLog = Check(replayed); !withLog.empty())
                why = "the database reads well without it and not with it (" + withLog + ")";
            else if (const auto lost = sameGame ? LostHistory(alone, replayed) : std::nullopt)
                why = "it takes away or rewrites rows of " + *lost + " the database holds";
        }
    } catch (const std::exception& e) {
        host::Log::Error("The write-ahead log beside " + path + " could not be tried: " + e.what());
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return why;
}

// A log of another database or another game is kept aside, never replayed into a good save.
void SetAsideForeignLog(const std::string& path) {
    if (!host::Storage::Exists(path) || !host::Storage::Exists(path + "-wal")) return;
    const std::string why = ForeignLog(path);
    if (why.empty()) return;
    StoryStep::ReleaseConnection();
    const std::string from = path + "-wal", to = path + "-wal.foreign";
    if (!host::Storage::Rename(from, to)) {
        host::Log::Error("The write-ahead log beside " + path + " is not its own (" + why +
                         ") and could not be set aside");
        return;
    }
    host::Log::Error("Set aside " + from + " as " + to + ": it is not this database's own log (" + why + ")");
    if (host::Storage::Exists(path + "-shm")) host::Storage::Delete(path + "-shm");
}

}  // namespace

std::string CheckWorkingDatabase(const std::string& path) {
    SetAsideForeignLog(path);
    return Check(path);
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
