/*
 * Turns each request of the game into one or two SQL statements on the helper's connection. Reads
 * bind their values and hand back a RowReader that the caller steps through; writes go through
 * Execute into the story step. Table names cannot be bound, so a name passed in goes through a
 * TableNames check before it joins the SQL text. Each append writes its row first and then has
 * StoryCalendar stamp it on the same connection, so that order must stay.
 */
#include "database/LocalDb.h"

#include <algorithm>

#include "database/BankEntity.h"
#include "database/HistoryEntity.h"
#include "database/MailEntity.h"
#include "database/NewsEntity.h"
#include "database/StoryCalendar.h"
#include "database/TableNames.h"
#include "database/TeamEntity.h"
#include "database/TextParsing.h"
#include "host/Log.h"

namespace DataBank {

LocalDb::LocalDb(const std::string&, bool readProfile)
    : SqliteHelper(readProfile), COLUMNS{"ID", "APP", "Speaker", "Content", "Next", "date"} {}

// Profile, cluster and situation.

RowReader LocalDb::getAllProfile() {
    // Name stands last, at position 10; moving a column changes what a reader gets by position.
    return Query(
        "SELECT ID , Color , Age , Education , Family , Residence , Occupation , Struggles , Goal , "
        "Challenges , "
        "Name from Profile");
}

RowReader LocalDb::getInitBankBalance(const std::string& id) {
    return Query("SELECT InitialBank from Profile where ID = ?", id);
}

RowReader LocalDb::getTeamMember(const std::string& id) {
    return Query("SELECT TeamMember from Profile where ID = ?", id);
}

RowReader LocalDb::getClusterList(const std::string& id) {
    return Query("SELECT Cluster from Profile where ID = ?", id);
}

RowReader LocalDb::getSitByCluster(const std::string& id) {
    return Query("SELECT ID , SituationSocialImpact , Situation from Cluster where ID = ?", id);
}

// Edits the caller's vector in place and returns that same vector. With {4, 7, 9} the text becomes
// "(?,?,?)"; if 7 and 9 are done, {4} remains. An empty vector gives "()", which SQLite accepts as
// a list that matches nothing.
std::vector<int>& LocalDb::updateSitStatus(std::vector<int>& before) {
    std::string list = "(";
    for (size_t i = 0; i < before.size(); ++i) list += "?,";
    while (list.back() == ',') list.pop_back();
    list += ")";
    Statement statement =
        getDbCommand("SELECT ID from Situation where ID in " + list + " and IsDone = \"True\"");
    // SQLite numbers its parameters from 1, the vector from 0.
    for (size_t i = 0; i < before.size(); ++i) statement.Bind(int(i) + 1, before[i]);
    RowReader done(std::move(statement));
    while (done.Read()) {
        int id = ParseInt(done.Text(0));
        auto it = std::find(before.begin(), before.end(), id);
        // The rows come in no fixed order, so each ID is searched for and removed by value, which
        // keeps the order of those that remain.
        if (it != before.end()) before.erase(it);
    }
    return before;
}

void LocalDb::setClusterFinished(const std::string& id) {
    Execute("UPDATE  Cluster SET IsDone = \"True\"  where ID = ?", id);
}

// Stores the very text that updateSitStatus compares with, so a finished situation drops out of
// the lists checked afterwards. An ID without a row changes nothing.
void LocalDb::setSitFinished(const std::string& id) {
    Execute("UPDATE Situation SET IsDone = \"True\"  where ID = ?", id);
}

// The array starts as two empty strings and each row read overwrites it, so if an ID had several
// rows the last one read would win.
std::array<std::string, 2> LocalDb::getSituationIndex(const std::string& id) {
    std::array<std::string, 2> result;
    RowReader rows = Query("SELECT APP, SitIndex FROM  Situation WHERE ID = ?", id);
    while (rows.Read()) result = {rows.Text(0), rows.Text(1)};
    rows.Close();
    return result;
}

// The table name becomes part of the SQL and must pass the content check; the ID is bound, so
// quotes in it do no harm to the statement.
RowReader LocalDb::getDataByString(const std::string& table, const std::string& str) {
    host::Log::Info(std::string(QuillomarTag) + "Getting Location: " + str);
    return Query("SELECT * FROM " + TableNames::RequireContent(table) + " WHERE ID = ?", str);
}

std::string LocalDb::getTeamMemberNameFromIndex(int idx) {
    std::string name;
    RowReader rows = Query(" SELECT Member from Team where ID = ?", idx);
    while (rows.Read()) name = rows.Text(0);
    return name;
}

// Text history.

void LocalDb::appendTableFromBottom(const std::string& table_name, const HistoryEntity& history) {
    // The name check runs before the try block, so an exception from it reaches the caller instead
    // of being logged here.
    const std::string sql = "INSERT INTO " + TableNames::RequireHistory(table_name) +
                            " ( ID, SitID, IsPlayer, Speaker, Content ) VALUES ( ?, ?, ?, ?, ? )";
    try {
        // The flag is stored as the text "True" or "False", the form HistoryEntity's constructor
        // reads back. If the insert throws, the stamp is skipped, so no earlier row is stamped in
        // its place.
        Execute(sql, history._id, history._sitID, history._isPlayer ? "True" : "False", history._Speaker,
                history._Content);
        StoryCalendar::StampNewest(connection(), table_name);
    } catch (const SqliteError& e) {
        host::Log::Error(e.what());
        host::Log::Error("Executed query:" + sql);
    }
}

// startIndex is a rowid and is itself excluded: 40 asks for rows up to 39.
RowReader LocalDb::getHistDataFromIndex(int startIndex, int length, const std::string& sender) {
    return Query(" SELECT * FROM TextHistory WHERE rowid < ? and Speaker = ? LIMIT ?", startIndex, sender,
                 length);
}

RowReader LocalDb::getHistDataSituation(int situationID, const std::string& sender) {
    return Query(" SELECT * FROM TextHistory WHERE SitID = ? and Speaker = ?", situationID, sender);
}

// Sorts by the ID column, not by rowid as the bank and mail lists do. In SQLite a negative length
// means no limit.
RowReader LocalDb::getHistDataUpdate(int length, const std::string& s) {
    return Query("SELECT * FROM TextHistory where Speaker =? order by ID DESC LIMIT ?", s, length);
}

// Grouping gives one row per speaker, however many lines each has.
RowReader LocalDb::getUniqueConversation() {
    return Query(" SELECT Speaker FROM TextHistory group by Speaker");
}

// Gives the ID of the row with the highest rowid, which need not be the highest ID. An empty table
// gives a reader with no rows.
RowReader LocalDb::getLatestID(const std::string& table) {
    return Query(" SELECT ID from " + TableNames::RequireHistory(table) + " order by rowid DESC LIMIT 1");
}

// Bank history.

void LocalDb::appendTableFromBottom(const std::string& table_name, const BankEntity& bank) {
    // Nothing is caught here, unlike for text lines: an error from the insert reaches the caller
    // and the stamp is not made.
    Execute("INSERT INTO " + TableNames::RequireHistory(table_name) +
                " ( SitID, Activity, BankImpact, Balance ) VALUES ( ?, ?, ?, ? )",
            bank._sitID, bank._activity, bank._impact, bank._balance);
    StoryCalendar::StampNewest(connection(), table_name);
}

// The rowid is selected by name and comes first, so the table's own columns start at position 1.
// It can serve as startIndex for getBankFromIndex.
RowReader LocalDb::getBankDataUpdate(int length) {
    return Query(" SELECT rowid, * from BankHistory order by rowid DESC LIMIT ?", length);
}

// Pages backwards from a row already held: with no gaps, startIndex 40 and length 10 give rows 39
// down to 30.
RowReader LocalDb::getBankFromIndex(int startIndex, int length) {
    return Query(" SELECT rowid, * from BankHistory where rowid < ? order by rowid DESC LIMIT ?", startIndex,
                 length);
}

// E-mail history.

void LocalDb::appendTableFromBottom(const std::string& table_name, const MailEntity& mail) {
    Execute("INSERT INTO " + TableNames::RequireHistory(table_name) +
                " ( ID, SitID, IsPlayer, Speaker, Subject, Content ) VALUES ( ?, ?, ?, ?, ?, ? )",
            mail._id, mail._sitID, mail._isPlayer, mail._speaker, mail._subject, mail._content);
    StoryCalendar::StampNewest(connection(), table_name);
}

RowReader LocalDb::getMailDataUpdate() { return Query(" SELECT * from MailHistory order by rowid DESC"); }

// Sorts by ID, not rowid, because the caller needs the largest ID in use to number the next
// e-mails.
RowReader LocalDb::getLatestMailOrderID() {
    return Query(" SELECT ID from MailHistory order by ID DESC LIMIT 1");
}

// News.

void LocalDb::appendTableFromBottom(const std::string&, const NewsEntity& News) {
    // News items already have their rows, so showing one is an update. A title with no match
    // changes nothing, and the stamp finds its row by title because no new row exists.
    Execute("UPDATE News SET ShowOrder = ? where Title = ?", News._showOrder, News._title);
    StoryCalendar::StampNews(connection(), News._title);
}

void LocalDb::setNewsShownRank(const std::string& title, int rank) {
    // The table is made on the first rank written, so readers must cope without it. Title is the
    // key, so ranking an item again replaces its old rank.
    Execute("CREATE TABLE IF NOT EXISTS NewsShownRank (Title TEXT PRIMARY KEY, Rank INTEGER)");
    Execute("INSERT OR REPLACE INTO NewsShownRank (Title, Rank) VALUES (?, ?)", title, rank);
}

RowReader LocalDb::getNewsDataUpdate(int length) {
    // Joining a table that does not exist would fail, hence this check. The left join keeps items
    // without a rank; SQLite sorts their NULL last in descending order. Items with order 5 rank 1,
    // order 5 rank 2 and order 4 come out as 5/2, 5/1, 4.
    if (Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'NewsShownRank'").Read())
        // Items shown at one closing share an order number; the later arrival reads as the newer.
        return Query(
            " SELECT News.* from News LEFT JOIN NewsShownRank USING (Title) where ShowOrder > 0 "
            "order by ShowOrder DESC, Rank DESC LIMIT ?",
            length);
    return Query(" SELECT * from News where ShowOrder > 0 order by ShowOrder DESC LIMIT ?", length);
}

RowReader LocalDb::getNewsFromIndex(int startIndex, int length) {
    return Query(" SELECT * from News where ShowOrder > 0 and ShowOrder < ? LIMIT ?", startIndex, length);
}

RowReader LocalDb::getNewsDataSituation(int ID) { return Query(" SELECT * FROM News where ID = ?", ID); }

// There is no filter on shown items, so when none is shown the value returned is not above zero.
RowReader LocalDb::getLatestNewsOrderID() {
    return Query(" SELECT ShowOrder from News order by ShowOrder DESC LIMIT 1");
}

// Circle.

void LocalDb::appendTableFromBottom(const std::string& table_name, const TeamEntity& team) {
    Execute("INSERT INTO " + TableNames::RequireHistory(table_name) +
                " ( Member, Value, Message ) VALUES ( ?, ?, ? )",
            team._member, team._value, team._message);
    StoryCalendar::StampNewest(connection(), table_name);
}

// Reads Team itself, keeping members whose Value is positive; getTeamActDataUpdate reads the log
// of changes in TeamHistory.
RowReader LocalDb::getTeamDataUpdate(int length) {
    return Query(" SELECT * from Team where Value > 0 order by rowid DESC LIMIT ?", length);
}

RowReader LocalDb::getTeamActDataUpdate(int length) {
    return Query(" SELECT rowid, Member, Value, Message from TeamHistory order by rowid DESC LIMIT ?",
                 length);
}

RowReader LocalDb::getTeamFromIndex(int startIndex, int length) {
    return Query(" SELECT * from Team where Value > 0 and ID < ? LIMIT ?", startIndex, length);
}

// Unused by the game.

RowReader LocalDb::getDataById(int id) { return SqliteHelper::getDataById(id); }
void LocalDb::deleteDataById(int id) { SqliteHelper::deleteDataById(id); }

void LocalDb::deleteDataByString(const std::string& id) {
    Execute("DELETE FROM " + TableNames::RequireKnown(TABLE_NAME) + " WHERE ID = ?", id);
}

// The one-argument overload comes from SqliteHelper; without the header's using declarations this
// override would hide it.
RowReader LocalDb::getAllData() { return getAllData(TABLE_NAME); }
void LocalDb::deleteAllData() { deleteAllData(TABLE_NAME); }

}  // namespace DataBank
