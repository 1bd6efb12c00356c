/*
 * Tests the statements of LocalDb one by one, below the level of the protocol codes. A test seeds
 * tables through db, opens a LocalDb, and calls it: reads hand back a RowReader that ReadAll turns
 * into a table of texts, and writes are checked with queries through db. The log is part of the
 * checked behaviour, since opening, closing, stubs and failed text inserts leave lines with fixed
 * wording. The sections go from the connection to reads, then to marking situations and clusters
 * as done, and last to history writes.
 */
#include <functional>

#include "DbTestBase.h"
#include "database/BankEntity.h"
#include "database/HistoryEntity.h"
#include "database/LocalDb.h"
#include "database/MailEntity.h"
#include "database/NewsEntity.h"
#include "database/TeamEntity.h"

using DataBank::LocalDb;
using DataBank::RowReader;
using Table = testing_support::FixtureDb::Table;

namespace {

// Takes the reader by value, so it is used up and destroyed here and a test can close the
// connection afterwards. Cells are taken as text, which is why expected numbers are written like
// "-50.5".
Table ReadAll(RowReader rows) {
    Table table;
    while (rows.Read()) {
        std::vector<std::string> row;
        for (int i = 0; i < rows.FieldCount(); ++i) row.push_back(rows.Text(i));
        table.push_back(std::move(row));
    }
    return table;
}

}  // namespace

// --- Connection -----------------------------------------------------------------------------------

TEST_F(DbTest, OpeningLogsTheConnectionStringAndClosingLogsItEveryTime) {
    {
        LocalDb local("Text", false);
        EXPECT_EQ(local.db_connection_string, WorkingUri());
        EXPECT_TRUE(log.Has("db_connection_string " + WorkingUri()));
        local.close();
        EXPECT_FALSE(local.IsOpen());
        EXPECT_NO_THROW(local.close());
        // The second close() has nothing left to close and still logs its line, hence 2.
        EXPECT_EQ(log.Count("DB Close: " + WorkingUri()), 2);
        // Reading after close() is an error, not an empty result.
        EXPECT_THROW(local.getAllProfile(), DataBank::SqliteError);
    }
    // Discarding an open instance closes it without a line of its own.
    log.Clear();
    { LocalDb local("", false); }
    // Since discarding logs nothing, a "DB Close" line in any test stands for an explicit call of
    // close().
    EXPECT_EQ(log.Count("DB Close: " + WorkingUri()), 0);
}

TEST_F(DbTest, ProfileModeOpensTheProfileCopyAndCreatesItWhenMissing) {
    const std::string file = data.File("Keelstone_db_androidProfile.db");
    // The file must be absent at first, or finding it after opening would prove nothing.
    ASSERT_FALSE(host::Storage::Exists(file));
    // The flag, not the table name, selects the profile file; the other tests pass false and work
    // on the main one.
    LocalDb local("", true);
    EXPECT_TRUE(local.ReadProfile);
    EXPECT_TRUE(log.Has("db_connection_string URI=file:" + file));
    EXPECT_TRUE(host::Storage::Exists(file));
    local.close();
}

TEST_F(DbTest, StubsLogTheirFixedLineAndThrow) {
    // The two lines differ in one word, and each stub is tied to one of them. The text is compared
    // exactly, so both must stay as written.
    const std::string implemnted = "Quillomar: SqliteHelper:\tThis function is not implemnted";
    const std::string implemented = "Quillomar: SqliteHelper:\tThis function is not implemented";
    DataBank::SqliteHelper base(false);
    // Both objects are opened before the loop clears the log, so their connection lines do not mix
    // with the stubs' output.
    LocalDb local("", false);
    struct Case {
        const char* name;
        // The call is wrapped so that it runs inside EXPECT_THROW and not while the table is
        // built. The lambdas hold references, so base and local must outlive the cases.
        std::function<void()> call;
        std::string line;
    };
    const Case cases[] = {
        {"getDataById", [&] { base.getDataById(1); }, implemnted},
        {"getDataByString", [&] { base.getDataByString("Text", "t1"); }, implemnted},
        {"deleteDataById", [&] { base.deleteDataById(1); }, implemented},
        {"deleteDataByString", [&] { base.deleteDataByString("1"); }, implemented},
        {"getAllData", [&] { base.getAllData(); }, implemented},
        {"deleteAllData", [&] { base.deleteAllData(); }, implemnted},
        {"getNumOfRows", [&] { base.getNumOfRows(); }, implemnted},
        {"append history", [&] { base.appendTableFromBottom("TextHistory", DataBank::HistoryEntity()); },
         implemnted},
        {"append bank", [&] { base.appendTableFromBottom("BankHistory", DataBank::BankEntity()); },
         implemnted},
        {"append news", [&] { base.appendTableFromBottom("News", DataBank::NewsEntity()); }, implemnted},
        {"append team", [&] { base.appendTableFromBottom("TeamHistory", DataBank::TeamEntity()); },
         implemnted},
        {"append mail", [&] { base.appendTableFromBottom("MailHistory", DataBank::MailEntity()); },
         implemnted},
        {"LocalDb getDataById", [&] { local.getDataById(1); }, implemnted},
        {"LocalDb deleteDataById", [&] { local.deleteDataById(1); }, implemented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_THROW(c.call(), DataBank::NotImplementedError);
        // Compares the entire log, so a stub that logs a second line fails as well.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
    }
    // The table-generic ones run on TABLE_NAME, which is empty, so the name is refused.
    EXPECT_THROW(local.getAllData(), std::invalid_argument);
    EXPECT_THROW(local.deleteAllData(), std::invalid_argument);
    EXPECT_THROW(local.deleteDataByString("1"), std::invalid_argument);
}

TEST_F(DbTest, TableGenericOperationsTakeOnlySchemaTables) {
    // The ids leave gaps so that the highest id and the number of rows differ.
    db.Insert("TextHistory", {"ID"}, {{4}, {7}});
    LocalDb local("", false);
    // The result is the highest ID plus one, not a count: IDs 4 and 7 give 8, although there are
    // two rows. An empty table gives 0.
    EXPECT_EQ(ReadAll(local.getNumOfRows("TextHistory")), (Table{{"8"}}));
    EXPECT_EQ(ReadAll(local.getNumOfRows("MailHistory")), (Table{{"0"}}));
    EXPECT_EQ(ReadAll(local.getAllData("TextHistory")).size(), 2u);
    // SQLite cannot bind a table name as a parameter, so the name becomes part of the statement
    // and has to match a known table exactly.
    EXPECT_THROW(local.getAllData("TextHistory; DROP TABLE Text"), std::invalid_argument);
    EXPECT_THROW(local.getNumOfRows("Nope"), std::invalid_argument);
    // This removes the table itself and not just its rows, so a later statement on it would find
    // no such table.
    local.deleteAllData("Version");
    EXPECT_EQ(db.Value("SELECT count(*) FROM sqlite_master WHERE name = 'Version'"), "0");
    local.close();
}

// --- Reads ------------------------------------------------------------------------------------------

class LocalDbReads : public DbTest {
protected:
    LocalDbReads() {
        // The last three columns are the bank balance, the team members and the clusters.
        // getAllProfile returns the eleven before them, and these three are fetched by their own
        // calls.
        db.Insert("Profile", {{1, "Red", "34", "College", "Two kids", "Harbour", "Nurse", "Rent", "A house",
                               "Debt", "Mira", "1200", "Ann,Bo", "1,2"},
                              {2, "Blue", "51", "School", "Alone", "Inland", "Driver", "Back", "Rest", "Age",
                               "Jon", "-50", "", "3"}});
        // The last column is the done flag, which getSitByCluster leaves out of its answer.
        db.Insert("Cluster", {{1, "10", "11,12", "False"}, {2, "20", "21", "True"}});
        db.Insert("Text", {{1, "t1", "False", "Ann", "hi\nthere", "t2", "0", "", "", "0", ""}});
        db.Insert("Mail",
                  {{"m1", 11, "False", "Bo", "Subj", "Body", "Yes,No", "m2,m3", "0", "", "", "0", ""}});
        // Item ID and show order disagree: by order the sequence is Fair, Calm, and then Storm,
        // which has not been shown.
        db.Insert("News", {{"5", "Storm", "Rain", "storm", "0", "", 0},
                           {"6", "Fair", "Sun", "sun", "-3", "Umbrella", 2},
                           {"7", "Calm", "Still", "calm", "0", "", 1}});
        // The values lie around zero and include forms that text comparison would judge wrongly:
        // as text, "00" sorts after "0", though both are the number zero.
        db.Insert("Team", {{1, "Ann", "1", "joined"},
                           {2, "Bo", "-1", "left"},
                           {3, "Cy", "10", "big"},
                           {4, "Di", "0", "none"},
                           {5, "Ed", "0.5", "half"},
                           {6, "Fi", "00", "zeros"}});
        // IDs 9 and 10 show whether ordering by ID is numeric.
        db.Insert("TextHistory", {{1, 10, "False", "Ann", "a1"},
                                  {2, 10, "True", "Ann", "a2"},
                                  {3, 12, "False", "Bo", "b1"},
                                  {9, 12, "False", "Ann", "a3"},
                                  {10, 12, "True", "Ann", "a4"}});
        db.Insert(
            "BankHistory",
            {{"", "Salary", "1000", "1000"}, {"", "Rent", "-400", "600"}, {"", "Food", "-50.5", "549.5"}});
        // Inserted with IDs 2, 10, 9, so that the order of arrival and the order by ID can be told
        // apart.
        db.Insert("MailHistory", {{2, 11, "False", "Bo", "S", "c1"},
                                  {10, 11, "True", "Bo", "Re: S", "c2"},
                                  {9, 11, "False", "Bo", "S", "c3"}});
        db.Insert("TeamHistory", {"Member", "Value", "Message"},
                  {{"Ann", "1", "joined"}, {"Bo", "-1", "left"}});
    }
};

TEST_F(LocalDbReads, EveryReadStatementReturnsItsRowsInItsOrder) {
    LocalDb local("", false);
    // Holds a call that yields a reader not yet read, and the rows it must give. The argument of
    // getNewsDataSituation is the ID of the news item, not of a situation, and it finds Storm even
    // though that item was not shown.
    struct Case {
        const char* name;
        std::function<RowReader()> run;
        Table rows;
    };
    // Mail comes back by arrival, last first: 9, 10, 2, while getLatestMailOrderID reports the
    // highest ID, 10. Text lines go by numeric ID, so Ann's newest two are 10 and then 9; as text,
    // "9" would come first. An index is an exclusive bound: getTeamFromIndex(5, 10) sees members 1
    // to 4 and drops Bo and Di for their values, leaving 1 and 3 in rising order.
    const Case cases[] = {
        {"getAllProfile",
         [&] { return local.getAllProfile(); },
         {{"1", "Red", "34", "College", "Two kids", "Harbour", "Nurse", "Rent", "A house", "Debt", "Mira"},
          {"2", "Blue", "51", "School", "Alone", "Inland", "Driver", "Back", "Rest", "Age", "Jon"}}},
        {"getInitBankBalance", [&] { return local.getInitBankBalance("2"); }, {{"-50"}}},
        {"getTeamMember", [&] { return local.getTeamMember("1"); }, {{"Ann,Bo"}}},
        {"getClusterList", [&] { return local.getClusterList("1"); }, {{"1,2"}}},
        {"getSitByCluster", [&] { return local.getSitByCluster("2"); }, {{"2", "20", "21"}}},
        {"getDataByString Text",
         [&] { return local.getDataByString("Text", "t1"); },
         {{"1", "t1", "False", "Ann", "hi\nthere", "t2", "0", "", "", "0", ""}}},
        {"getDataByString Mail",
         [&] { return local.getDataByString("Mail", "m1"); },
         {{"m1", "11", "False", "Bo", "Subj", "Body", "Yes,No", "m2,m3", "0", "", "", "0", ""}}},
        {"getDataByString News",
         [&] { return local.getDataByString("News", "6"); },
         {{"6", "Fair", "Sun", "sun", "-3", "Umbrella", "2"}}},
        {"getHistDataFromIndex",
         [&] { return local.getHistDataFromIndex(5, 2, "Ann"); },
         {{"1", "10", "False", "Ann", "a1"}, {"2", "10", "True", "Ann", "a2"}}},
        {"getHistDataSituation",
         [&] { return local.getHistDataSituation(12, "Ann"); },
         {{"9", "12", "False", "Ann", "a3"}, {"10", "12", "True", "Ann", "a4"}}},
        {"getHistDataUpdate",
         [&] { return local.getHistDataUpdate(2, "Ann"); },
         {{"10", "12", "True", "Ann", "a4"}, {"9", "12", "False", "Ann", "a3"}}},
        {"getUniqueConversation", [&] { return local.getUniqueConversation(); }, {{"Ann"}, {"Bo"}}},
        {"getLatestID", [&] { return local.getLatestID("TextHistory"); }, {{"10"}}},
        {"getBankDataUpdate",
         [&] { return local.getBankDataUpdate(2); },
         {{"3", "", "Food", "-50.5", "549.5"}, {"2", "", "Rent", "-400", "600"}}},
        {"getBankFromIndex",
         [&] { return local.getBankFromIndex(3, 5); },
         {{"2", "", "Rent", "-400", "600"}, {"1", "", "Salary", "1000", "1000"}}},
        {"getMailDataUpdate",
         [&] { return local.getMailDataUpdate(); },
         {{"9", "11", "False", "Bo", "S", "c3"},
          {"10", "11", "True", "Bo", "Re: S", "c2"},
          {"2", "11", "False", "Bo", "S", "c1"}}},
        {"getLatestMailOrderID", [&] { return local.getLatestMailOrderID(); }, {{"10"}}},
        {"getNewsDataUpdate",
         [&] { return local.getNewsDataUpdate(5); },
         {{"6", "Fair", "Sun", "sun", "-3", "Umbrella", "2"}, {"7", "Calm", "Still", "calm", "0", "", "1"}}},
        {"getNewsFromIndex",
         [&] { return local.getNewsFromIndex(2, 5); },
         {{"7", "Calm", "Still", "calm", "0", "", "1"}}},
        {"getNewsDataSituation",
         [&] { return local.getNewsDataSituation(5); },
         {{"5", "Storm", "Rain", "storm", "0", "", "0"}}},
        {"getLatestNewsOrderID", [&] { return local.getLatestNewsOrderID(); }, {{"2"}}},
        // Members count only with a value above 0 as a number: "0.5" counts, "00" does not.
        {"getTeamDataUpdate",
         [&] { return local.getTeamDataUpdate(2); },
         {{"5", "Ed", "0.5", "half"}, {"3", "Cy", "10", "big"}}},
        {"getTeamFromIndex",
         [&] { return local.getTeamFromIndex(5, 10); },
         {{"1", "Ann", "1", "joined"}, {"3", "Cy", "10", "big"}}},
        {"getTeamActDataUpdate", [&] { return local.getTeamActDataUpdate(1); }, {{"2", "Bo", "-1", "left"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tables compare row by row, so a right set of rows in the wrong order fails too.
        EXPECT_EQ(ReadAll(c.run()), c.rows);
    }
    local.close();
}

TEST_F(LocalDbReads, ValuesCannotChangeTheStatement) {
    LocalDb local("", false);
    // The value is compared as one piece of text, which no profile has as its ID. Pasted into the
    // statement, it would match both profiles.
    EXPECT_TRUE(ReadAll(local.getInitBankBalance("1 OR 1=1")).empty());
    EXPECT_TRUE(ReadAll(local.getDataByString("Text", "' OR '1'='1")).empty());
    // The same idea with double quotes, because SQLite may also accept a double-quoted word as
    // text.
    EXPECT_TRUE(ReadAll(local.getHistDataUpdate(10, "\" OR \"\"=\"")).empty());
    local.setSitFinished("0 OR 1=1");
    local.close();
    EXPECT_EQ(db.Value("SELECT count(*) FROM Situation WHERE IsDone = 'True'"), "0");
}

TEST_F(LocalDbReads, ContentRowsComeOnlyFromTheContentTables) {
    LocalDb local("", false);
    EXPECT_EQ(ReadAll(local.getDataByString("Text", "t1")).size(), 1u);
    // The requested ID is logged on each lookup, so the wording here is tied to that line.
    EXPECT_TRUE(log.Has("Quillomar: LocalDb:\tGetting Location: t1"));
    // Profile and TextHistory exist but hold no content rows to look up by ID, so they are refused
    // just like a name with extra SQL or an empty one.
    for (const char* table : {"Profile", "TextHistory", "Text WHERE 1=1 --", ""}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(local.getDataByString(table, "t1"), std::invalid_argument);
    }
    local.close();
}

TEST_F(LocalDbReads, MemberNameIsTheLastMatchOrEmpty) {
    // Adds a second member with ID 3, after Cy. The lookup goes on to the last match, so the later
    // row wins.
    db.Insert("Team", {{3, "Cy2", "1", ""}});
    LocalDb local("", false);
    EXPECT_EQ(local.getTeamMemberNameFromIndex(3), "Cy2");
    // An unknown index is not an error, so callers have to handle the empty name themselves.
    EXPECT_EQ(local.getTeamMemberNameFromIndex(99), "");
    local.close();
}

// --- Situations and clusters ------------------------------------------------------------------------

TEST_F(DbTest, SituationIndexIsTheLastRowOrTwoEmptyTexts) {
    db.Insert("Situation",
              {{10, "Text", "t1", "False"}, {11, "Mail", "m1", "False"}, {11, "News", "5", "False"}});
    LocalDb local("", false);
    // The pair is the content table and the ID within it, the same two values that getDataByString
    // takes.
    EXPECT_EQ(local.getSituationIndex("10"), (std::array<std::string, 2>{"Text", "t1"}));
    // Situation 11 has a Mail row and then a News row, and the later one is returned.
    EXPECT_EQ(local.getSituationIndex("11"), (std::array<std::string, 2>{"News", "5"}));
    // An unknown situation also gives two texts; passing that empty table name on to
    // getDataByString would throw.
    EXPECT_EQ(local.getSituationIndex("99"), (std::array<std::string, 2>{"", ""}));
    local.close();
}

TEST_F(DbTest, FinishingMarksOnlyThatClusterOrSituation) {
    db.Insert("Cluster", {{1, "10", "11", "False"}, {2, "20", "21", "False"}});
    db.Insert("Situation", {{10, "Text", "t1", "False"}, {11, "Text", "t2", "False"}});
    LocalDb local("", false);
    // Both setters take the ID as text and store exactly "True", the spelling that updateSitStatus
    // looks for.
    local.setClusterFinished("2");
    local.setSitFinished("10");
    local.close();
    EXPECT_EQ(db.Rows("SELECT ID, IsDone FROM Cluster"), (Table{{"1", "False"}, {"2", "True"}}));
    EXPECT_EQ(db.Rows("SELECT ID, IsDone FROM Situation"), (Table{{"10", "True"}, {"11", "False"}}));
}

TEST_F(DbTest, UpdateSitStatusDropsDoneSituationsFirstOccurrenceOnly) {
    db.Insert("Situation", {{1, "Text", "a", "False"},
                            {2, "Text", "b", "True"},
                            {3, "Text", "c", "true"},
                            {4, "Text", "d", "True"}});
    struct Case {
        std::vector<int> before, after;
    };
    // In {2, 1, 2} the first 2 goes and the later one stays, giving {1, 2}, so a repeated entry
    // outlives one call. {4, 2} must become empty: removing 4 moves 2 into its place, and it must
    // not be skipped because of that.
    const Case cases[] = {
        {{}, {}},
        {{1, 2, 3}, {1, 3}},  // only exactly "True" counts as done
        {{2, 1, 2}, {1, 2}},
        {{4, 2}, {}},
        {{7}, {7}},  // no such situation: kept
    };
    LocalDb local("", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        // The list is changed in place, so a copy is handed over and the case keeps its input for
        // comparison.
        std::vector<int> list = c.before;
        std::vector<int>& result = local.updateSitStatus(list);
        // The returned reference is the caller's own vector, so it is valid just as long as that
        // vector.
        EXPECT_EQ(&result, &list);
        EXPECT_EQ(list, c.after);
    }
    local.close();
}

// --- History writes ---------------------------------------------------------------------------------

TEST_F(DbTest, HistoryWritesKeepQuotesAndTakeOnlyHistoryTables) {
    // Contains both kinds of quote and a piece that would end the insert and drop a table if it
    // were pasted into the statement.
    const std::string tricky = "It's \"fine\"'); DROP TABLE Text; --";
    const std::string name = "O'Neil \"Ace\"";
    LocalDb local("", false);
    local.appendTableFromBottom("TextHistory", DataBank::HistoryEntity("1", "4", "False", name, tricky));
    // The entity keeps the flag as a yes or no, so "yes" is stored as "True", as the read below
    // shows; the original word is lost.
    local.appendTableFromBottom("TextHistory", DataBank::HistoryEntity("2", "4", "yes", name, "b"));
    local.appendTableFromBottom("BankHistory", DataBank::BankEntity("", "", tricky, "-5", "95"));
    // MailHistory has six columns, so the seven empty arguments at the end have no place in the
    // stored row.
    local.appendTableFromBottom("MailHistory", DataBank::MailEntity("3", "4", "True", name, tricky, tricky,
                                                                    "", "", "", "", "", "", ""));
    local.appendTableFromBottom("TeamHistory", DataBank::TeamEntity("", name, "1", tricky));
    EXPECT_EQ(ReadAll(local.getHistDataUpdate(5, name)),
              (Table{{"2", "4", "True", name, "b"}, {"1", "4", "False", name, tricky}}));
    EXPECT_EQ(ReadAll(local.getHistDataSituation(4, name)).size(), 2u);

    // Text and Profile are real tables, but not histories, and must be refused even though their
    // names are valid. The news variant is not in this loop, because it does not use its table
    // argument.
    for (const char* table : {"Text", "Profile", "TextHistory; --"}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(local.appendTableFromBottom(table, DataBank::HistoryEntity()), std::invalid_argument);
        EXPECT_THROW(local.appendTableFromBottom(table, DataBank::BankEntity()), std::invalid_argument);
        EXPECT_THROW(local.appendTableFromBottom(table, DataBank::MailEntity()), std::invalid_argument);
        EXPECT_THROW(local.appendTableFromBottom(table, DataBank::TeamEntity()), std::invalid_argument);
        // The highest ID can be asked for history tables, and the check on the name is as strict
        // here as for writing.
        EXPECT_THROW(local.getLatestID(table), std::invalid_argument);
    }
    local.close();

    // Read through db, so the check does not depend on LocalDb reading back its own writes.
    EXPECT_EQ(db.Rows("SELECT * FROM BankHistory"), (Table{{"", tricky, "-5", "95"}}));
    EXPECT_EQ(db.Rows("SELECT * FROM MailHistory"), (Table{{"3", "4", "True", name, tricky, tricky}}));
    EXPECT_EQ(db.Rows("SELECT Member, Value, Message FROM TeamHistory"), (Table{{name, "1", tricky}}));
    // The Text table named inside the tricky value is still there.
    EXPECT_EQ(db.Value("SELECT count(*) FROM sqlite_master WHERE name = 'Text'"), "1");
}

TEST_F(DbTest, ShowingNewsUpdatesEveryItemOfThatTitle) {
    const std::string title = "Mayor's \"plan\"";
    db.Insert("News", {{"1", title, "", "", "0", "", 0},
                       {"2", title, "", "", "0", "", 0},
                       {"3", "Other", "", "", "0", "", 0}});
    LocalDb local("", false);
    // For news, appending means updating: the table name plays no part, no row is added, and the
    // order "4" goes to both items with this title.
    local.appendTableFromBottom("ignored", DataBank::NewsEntity("", title, "", "", "", "", "4"));
    local.close();
    EXPECT_EQ(db.Rows("SELECT ID, ShowOrder FROM News"), (Table{{"1", "4"}, {"2", "4"}, {"3", "0"}}));
}

TEST_F(DbTest, FailingTextInsertIsLoggedAndSwallowedOthersThrow) {
    // The triggers make the database refuse inserts: a text line just when its content is 'boom',
    // a bank row whatever it holds.
    db.Exec(
        "CREATE TRIGGER refuse_text BEFORE INSERT ON TextHistory WHEN NEW.Content = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'boom refused'); END;"
        "CREATE TRIGGER refuse_bank BEFORE INSERT ON BankHistory "
        "BEGIN SELECT RAISE(ABORT, 'bank refused'); END;");
    LocalDb local("", false);
    // The failure stays inside the call, which lets a batch of text lines go on with the next one.
    // The caller gets no sign of the lost line except the log.
    EXPECT_NO_THROW(
        local.appendTableFromBottom("TextHistory", DataBank::HistoryEntity("1", "4", "True", "A", "boom")));
    // Asserted, since the lines below index into the log.
    ASSERT_EQ(log.lines().size(), 3u);  // the connection string, then the two error lines
    EXPECT_EQ(log.lines()[1].first, host::LogLevel::Error);
    EXPECT_NE(log.lines()[1].second.find("boom refused"), std::string::npos);
    // The statement is logged with its placeholders, so the values of the refused line do not
    // appear in it.
    EXPECT_TRUE(
        log.HasError("Executed query:INSERT INTO TextHistory ( ID, SitID, IsPlayer, Speaker, Content ) "
                     "VALUES ( ?, ?, ?, ?, ? )"));
    // Here the same kind of failure does reach the caller, so a refused bank row ends whatever
    // loop was writing it unless it is caught.
    EXPECT_THROW(local.appendTableFromBottom("BankHistory", DataBank::BankEntity("", "", "x", "1", "1")),
                 DataBank::SqliteError);
    local.close();
}
