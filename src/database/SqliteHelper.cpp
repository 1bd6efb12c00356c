/*
 * Gives stores a SQLite connection and base versions of their operations that log and throw. The
 * constructor borrows the running story step's connection or opens its own; statements are then
 * made by getDbCommand through connection(), which throws after close(). The whole-table helpers
 * use the same path.
 */
#include "database/SqliteHelper.h"

#include "database/StoryStep.h"
#include "database/TableNames.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {

namespace {

constexpr std::string_view kUriPrefix = "URI=file:";

}  // namespace

SqliteHelper::SqliteHelper(bool readProfile) : ReadProfile(readProfile) {
    db_connection_string = std::string(kUriPrefix) + host::Storage::DataPath() +
                           (readProfile ? "/Keelstone_db_androidProfile.db" : "/Keelstone.db");
    host::Log::Info("db_connection_string " + db_connection_string);
    // A borrowed connection leaves db_connection null and must stay alive as long as this helper
    // uses it. The profile copy is a different file, so it never borrows.
    if (Connection* step = readProfile ? nullptr : StoryStep::ActiveConnection()) {
        m_connection = step;
        return;
    }
    // Only the path is opened: "URI=file:/data/Keelstone.db" becomes "/data/Keelstone.db".
    db_connection = std::make_unique<Connection>(db_connection_string.substr(kUriPrefix.size()));
    m_connection = db_connection.get();
}

Connection& SqliteHelper::connection() {
    if (!m_connection) throw SqliteError("database is closed: " + db_connection_string);
    return *m_connection;
}

SqliteHelper::~SqliteHelper() = default;

// Both spellings are the fixed log lines of the two kinds of stub.
void SqliteHelper::NotImplemnted() {
    host::Log::Error(std::string(QuillomarTag) + "This function is not implemnted");
    throw NotImplementedError("This function is not implemnted");
}

void SqliteHelper::NotImplemented() {
    host::Log::Error(std::string(QuillomarTag) + "This function is not implemented");
    throw NotImplementedError("This function is not implemented");
}

// These stubs need no return statement because both helpers are [[noreturn]].
RowReader SqliteHelper::getDataById(int) { NotImplemnted(); }
RowReader SqliteHelper::getDataByString(const std::string&, const std::string&) { NotImplemnted(); }
void SqliteHelper::deleteDataById(int) { NotImplemented(); }
void SqliteHelper::deleteDataByString(const std::string&) { NotImplemented(); }
RowReader SqliteHelper::getAllData() { NotImplemented(); }
void SqliteHelper::deleteAllData() { NotImplemnted(); }
RowReader SqliteHelper::getNumOfRows() { NotImplemnted(); }
void SqliteHelper::appendTableFromBottom(const std::string&, const HistoryEntity&) { NotImplemnted(); }
void SqliteHelper::appendTableFromBottom(const std::string&, const BankEntity&) { NotImplemnted(); }
void SqliteHelper::appendTableFromBottom(const std::string&, const NewsEntity&) { NotImplemnted(); }
void SqliteHelper::appendTableFromBottom(const std::string&, const TeamEntity&) { NotImplemnted(); }
void SqliteHelper::appendTableFromBottom(const std::string&, const MailEntity&) { NotImplemnted(); }

Statement SqliteHelper::getDbCommand(std::string_view sql) { return connection().Prepare(sql); }

// Closes only a connection of its own; a borrowed one is let go and stays open for the step.
void SqliteHelper::close() {
    if (db_connection) {
        db_connection->Close();
        db_connection.reset();
    }
    m_connection = nullptr;
    host::Log::Info("DB Close: " + db_connection_string);
}

// SQL cannot take a table name as a bound parameter, so it is joined into the text after passing
// RequireKnown.
RowReader SqliteHelper::getAllData(const std::string& table_name) {
    return RowReader(getDbCommand("SELECT * FROM " + TableNames::RequireKnown(table_name)));
}

// Drops the table itself, not just its rows; a table that does not exist is no error.
void SqliteHelper::deleteAllData(const std::string& table_name) {
    getDbCommand("DROP TABLE IF EXISTS " + TableNames::RequireKnown(table_name)).Run();
}

// Not a count of rows: ids 0, 1 and 4 give 5. Without rows MAX is NULL, and COALESCE turns that
// into 0.
RowReader SqliteHelper::getNumOfRows(const std::string& table_name) {
    return RowReader(
        getDbCommand("SELECT COALESCE(MAX(id)+1, 0) FROM " + TableNames::RequireKnown(table_name)));
}

}  // namespace DataBank
