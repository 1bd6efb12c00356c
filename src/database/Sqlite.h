#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace DataBank {

// A failed SQLite call, carrying sqlite3_errmsg.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Connection;

// One prepared statement: prepare → bind → step → reset → finalize. Move-only.
class Statement {
public:
    Statement(Connection& db, std::string_view sql);
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as in SQLite.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, int64_t(value)); }
    Statement& Bind(int index, double value);
    Statement& BindNull(int index);
    Statement& BindBlob(int index, const void* data, size_t size);
    // Binds all values from index 1 on.
    template <class... Values>
    Statement& BindAll(const Values&... values) {
        int i = 1;
        (Bind(i++, values), ...);
        return *this;
    }

    // True while a row is available.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    void Reset();

    int ColumnCount() const;
    // Every value reads as text: NULL as "", integers as their decimal digits.
    std::string Text(int column) const;
    std::optional<std::string> TextOrNull(int column) const;
    int64_t Int(int column) const;
    bool IsNull(int column) const;
    std::string ColumnName(int column) const;
    const std::string& sql() const { return m_sql; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_sql;
};

// One open database file. Move-only; closes when destroyed.
class Connection {
public:
    enum class Mode {
        ReadWrite,  // created when missing
        // A file nothing changes while the game runs (the shipped database): opened read-only,
        // without locks, and never a journal, log or index created beside it.
        Immutable,
    };

    Connection() = default;
    explicit Connection(const std::string& path, Mode mode = Mode::ReadWrite);
    Connection(Connection&& o) noexcept;
    Connection& operator=(Connection&& o) noexcept;
    Connection(const Connection&) = delete;
    ~Connection();

    bool IsOpen() const { return m_db != nullptr; }
    void Close();
    Statement Prepare(std::string_view sql) { return Statement(*this, sql); }
    // Runs one or more statements with no parameters (schema scripts, PRAGMAs).
    void Exec(const std::string& sql);
    int64_t LastInsertRowId() const;
    sqlite3* handle() const { return m_db; }
    std::string ErrorMessage() const;

private:
    sqlite3* m_db = nullptr;
};

// Deletes the -journal, -wal and -shm files beside a database that is gone or about to be
// replaced: a journal of a crashed run would otherwise be replayed into the new file.
void RemoveSideFiles(const std::string& databasePath);

}  // namespace DataBank
