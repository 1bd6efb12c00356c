/*
 * Wraps SQLite's C handles in two move-only owners and turns failed calls into SqliteError. A
 * Statement is prepared on an open Connection, bound, stepped and read column by column, then
 * reset for another round or finalized by its destructor. Moving nulls the source's handles, so a
 * handle is released once. RemoveSideFiles works on the file system instead and needs no open
 * database.
 */
#include "database/Sqlite.h"

#include <sqlite3.h>

#include <utility>

#include "database/StoryStep.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {

Statement::Statement(Connection& db, std::string_view sql) : m_db(db.handle()), m_sql(sql) {
    // A connection never opened, closed or moved from has a null handle, for which sqlite3_errmsg
    // would only answer "out of memory".
    if (!m_db) throw SqliteError("database is not open: " + m_sql);
    // No tail pointer is asked for, so only the first statement of the text is compiled; Exec runs
    // several.
    if (sqlite3_prepare_v2(m_db, m_sql.c_str(), int(m_sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        throw SqliteError(std::string(sqlite3_errmsg(m_db)) + " in: " + m_sql);
}

Statement::Statement(Statement&& o) noexcept
    : m_db(std::exchange(o.m_db, nullptr)),
      m_stmt(std::exchange(o.m_stmt, nullptr)),
      m_sql(std::move(o.m_sql)) {}

Statement& Statement::operator=(Statement&& o) noexcept {
    // Without this test a self-move would finalize the very handle it is about to keep.
    if (this != &o) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_db = std::exchange(o.m_db, nullptr);
        m_stmt = std::exchange(o.m_stmt, nullptr);
        m_sql = std::move(o.m_sql);
    }
    return *this;
}

Statement::~Statement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

// Must directly follow the failing call: the next call on the connection may replace the message.
static void Check(sqlite3* db, int rc, const std::string& sql) {
    if (rc != SQLITE_OK) throw SqliteError(std::string(sqlite3_errmsg(db)) + " in: " + sql);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need only live until Bind returns. A
// view with a null data pointer binds NULL, not "". Once stepped, a statement must be reset before
// it is bound again.
Statement& Statement::Bind(int index, std::string_view text) {
    Check(m_db, sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT), m_sql);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    Check(m_db, sqlite3_bind_int64(m_stmt, index, value), m_sql);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    Check(m_db, sqlite3_bind_double(m_stmt, index, value), m_sql);
    return *this;
}

Statement& Statement::BindBlob(int index, const void* data, size_t size) {
    Check(m_db, sqlite3_bind_blob64(m_stmt, index, data, sqlite3_uint64(size), SQLITE_TRANSIENT), m_sql);
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(m_db, sqlite3_bind_null(m_stmt, index), m_sql);
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteError(std::string(sqlite3_errmsg(m_db)) + " in: " + m_sql);
}

// Discards rows if there are any, and does not reset: call Reset before binding new values.
void Statement::Run() {
    while (Step()) {
    }
}

// The result of sqlite3_reset is ignored because it repeats the error Step has already thrown.
// Resetting alone keeps the old values; clearing them makes a parameter left unbound NULL.
void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string Statement::Text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count. The copy outlives the next Step.
    const unsigned char* t = sqlite3_column_text(m_stmt, column);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(m_stmt, column)));
}

std::optional<std::string> Statement::TextOrNull(int column) const {
    // Asked before Text, because a conversion can make the column's reported type unreliable.
    if (IsNull(column)) return std::nullopt;
    return Text(column);
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::string Statement::ColumnName(int column) const {
    const char* n = sqlite3_column_name(m_stmt, column);
    return n ? n : "";
}

namespace {

// The path as a "file:" address: the characters an address gives a meaning are escaped.
std::string ImmutableUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        // '#' is 0x23, so "/a#1.db" becomes "file:/a%231.db?immutable=1". The unsigned type keeps
        // bytes from 0x80 up positive for the digit lookup.
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

Connection::Connection(const std::string& path, Mode mode) {
    const int rc =
        mode == Mode::Immutable
            ? sqlite3_open_v2(ImmutableUri(path).c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                              nullptr)
            : sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even on failure. Its message is read before the
        // close, and the close happens here because a throwing constructor runs no destructor.
        std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError("cannot open " + path + ": " + msg);
    }
}

Connection::Connection(Connection&& o) noexcept : m_db(std::exchange(o.m_db, nullptr)) {}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        Close();
        m_db = std::exchange(o.m_db, nullptr);
    }
    return *this;
}

Connection::~Connection() { Close(); }

void Connection::Close() {
    // close_v2 defers the close until every statement is finalized, so a reader still held by a
    // caller cannot leak the connection.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void Connection::Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied before the buffer SQLite allocated is freed.
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw SqliteError(msg);
    }
}

void RemoveSideFiles(const std::string& databasePath) {
    StoryStep::ReleaseConnection();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = databasePath + suffix;
        // A failed deletion is logged and the loop goes on to the next suffix.
        if (host::Storage::Exists(side) && !host::Storage::Delete(side))
            host::Log::Error("could not delete " + side);
    }
}

int64_t Connection::LastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

std::string Connection::ErrorMessage() const { return m_db ? sqlite3_errmsg(m_db) : "database is not open"; }

}  // namespace DataBank
