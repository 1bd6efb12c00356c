#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "database/RowReader.h"
#include "database/Sqlite.h"

namespace DataBank {

class BankEntity;
class HistoryEntity;
class MailEntity;
class NewsEntity;
class TeamEntity;

// Raised by the operations a class leaves unimplemented.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Owns one open connection to the working database or the profile copy.
class SqliteHelper {
public:
    static constexpr std::string_view QuillomarTag = "Quillomar: SqliteHelper:\t";
    static constexpr std::string_view database_name = "Keelstone.db";
    static constexpr std::string_view profile_db_name = "Keelstone_db_v1.db";

    // Opens (creating an empty file when missing) the profile copy when readProfile, else the
    // working database, and logs the connection string.
    explicit SqliteHelper(bool readProfile);
    virtual ~SqliteHelper();
    SqliteHelper(const SqliteHelper&) = delete;
    SqliteHelper& operator=(const SqliteHelper&) = delete;

    std::string db_connection_string;
    bool ReadProfile = false;

    // The operations a derived store fills in, in their fixed order; here each logs and throws.
    virtual RowReader getDataById(int id);
    virtual RowReader getDataByString(const std::string& table, const std::string& str);
    virtual void deleteDataById(int id);
    virtual void deleteDataByString(const std::string& id);
    virtual RowReader getAllData();
    virtual void deleteAllData();
    virtual RowReader getNumOfRows();
    virtual void appendTableFromBottom(const std::string& table_name, const HistoryEntity& history);
    virtual void appendTableFromBottom(const std::string& table_name, const BankEntity& bank);
    virtual void appendTableFromBottom(const std::string& table_name, const NewsEntity& News);
    virtual void appendTableFromBottom(const std::string& table_name, const TeamEntity& Team);
    virtual void appendTableFromBottom(const std::string& table_name, const MailEntity& Team);

    // A new statement on the connection; throws SqliteError once closed.
    Statement getDbCommand(std::string_view sql);
    // Closes the connection if one is held; logs either way.
    void close();
    bool IsOpen() const { return m_connection != nullptr; }

    // Whole-table helpers; the table must be one of the schema's.
    RowReader getAllData(const std::string& table_name);
    void deleteAllData(const std::string& table_name);
    // One row: the largest id + 1, or 0 for an empty table.
    RowReader getNumOfRows(const std::string& table_name);

protected:
    // The open connection: our own, or the open story step's when one is running (so reads in a
    // step see its writes, and its writes commit together).
    Connection& connection();
    std::unique_ptr<Connection> db_connection;
    Connection* m_connection = nullptr;

private:
    [[noreturn]] static void NotImplemnted();
    [[noreturn]] static void NotImplemented();
};

}  // namespace DataBank
