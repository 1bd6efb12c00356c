/*
 * Compiles small story sources into a database and checks the result from two sides. StoryDatabase
 * opens the bytes with SQLite and compares tables and rows, which pins the stored format.
 * StoryRoundTrip writes the same kind of bytes to the game's working path and reads them through
 * DbBehaviourModule, which shows that the loader understands that format. Both start from kProfile
 * with pieces of its text replaced, so a change to that sample moves many expected values here.
 */
#include <gtest/gtest.h>

#include "DatabaseBuilder.h"
#include "StorySources.h"
#include "TestSupport.h"
#include "apps/bank/BankOperations.h"
#include "apps/circle/TeamOperations.h"
#include "database/Sqlite.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "story/AppCallback.h"
#include "story/DbBehaviourModule.h"
#include "story/Profile.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

namespace {

using namespace content_test;
using Strings = std::vector<std::string>;
using Table = std::vector<Strings>;

// The small story with a bank change and a circle join on the first reply.
std::string StoryWithEffects() {
    // The added lines keep the eight spaces of "say", which makes them part of the same reply. The
    // amount is written -12.50 and the apostrophe is straight; the tests below expect -12.5 and a
    // curly one.
    return Edit(kProfile, "        say: Yes\n",
                "        say: Yes\n"
                "        bank: {change: -12.50, summary: Tea for two}\n"
                "        circle: {member: amy, action: join, message: Amy's in}\n");
}

// Runs the whole pipeline in its required order: compile, assign ids, then build, because the rows
// refer to one another by id. The source is named "p", which is why node ids in the expected rows
// begin with "p.".
std::vector<uint8_t> Build(const std::string& profile) {
    auto compiled = content::Compile(Sources({{"p", profile}}));
    EXPECT_FALSE(compiled.diagnostics.HasErrors()) << testing::PrintToString(Messages(compiled.diagnostics));
    content::AssignIds(compiled.story);
    return content::BuildDatabase(compiled.story);
}

// Reads each column as text, so numbers are compared as strings such as "100". The rows keep the
// order the statement gives them, so a query that can return several should say how to sort them.
Table Query(DataBank::Connection& db, const std::string& sql) {
    Table rows;
    auto statement = db.Prepare(sql);
    while (statement.Step()) {
        Strings row;
        for (int c = 0; c < statement.ColumnCount(); ++c) row.push_back(statement.Text(c));
        rows.push_back(row);
    }
    return rows;
}

class StoryDatabase : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Each call writes over the same content.db, so finish with one connection's queries before
    // opening another build.
    DataBank::Connection Open(const std::vector<uint8_t>& bytes) {
        host::Storage::WriteAllBytes(dir.File("content.db"), bytes);
        return DataBank::Connection(dir.File("content.db"));
    }
};

TEST_F(StoryDatabase, HasTheSchemasTablesWithTheirColumnsInOrder) {
    DataBank::Connection db = Open(Build(kProfile));
    const std::vector<std::pair<std::string, Strings>> tables = {
        {"BankHistory", {"SitID", "Activity", "BankImpact", "Balance"}},
        {"Branch", {"App", "NodeID", "Position", "Seq", "Condition", "Next"}},
        {"Cluster", {"ID", "SituationSocialImpact", "Situation", "IsDone"}},
        {"ClusterTime", {"ClusterID", "Start", "End"}},
        {"Epilogue", {"ProfileID", "Good", "Seq", "Condition", "Text"}},
        {"Mail",
         {"ID", "SitID", "IsPlayer", "Speaker", "Subject", "Content", "Option", "Next", "BankImpact",
          "BankSummary", "TeamMember", "TeamValue", "TeamMessage"}},
        {"MailHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Subject", "Content"}},
        {"Memory", {"App", "NodeID", "Seq", "Op", "Name", "Value"}},
        {"MemoryHistory", {"ID", "SitID", "Name", "Value"}},
        {"News", {"ID", "Title", "Content", "Icon", "BankImpact", "BankSummary", "ShowOrder"}},
        {"NewsShownRank", {"Title", "Rank"}},
        {"Profile",
         {"ID", "Color", "Age", "Education", "Family", "Residence", "Occupation", "Struggles", "Goal",
          "Challenges", "Name", "InitialBank", "TeamMember", "Cluster"}},
        {"Situation", {"ID", "APP", "SitIndex", "IsDone"}},
        {"SituationCondition", {"SitID", "Condition"}},
        {"SituationTime", {"SituationID", "Day"}},
        {"Team", {"ID", "Member", "Value", "Message"}},
        {"TeamHistory", {"ID", "Member", "Value", "Message"}},
        {"Text",
         {"RowId", "ID", "IsPlayer", "Speaker", "Content", "Next", "BankImpact", "BankSummary", "TeamMember",
          "TeamValue", "TeamMessage"}},
        {"TextHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Content"}},
        {"Translation", {"Language", "ID", "Text"}},
        {"TranslationKey", {"TableName", "RowID", "Key"}},
        {"TypingSpeed", {"ProfileID", "Speaker", "WordsPerMinute"}},
        {"Version", {"ID", "Number", "Note"}},
        {"sqlite_sequence", {"name", "seq"}},
    };
    // The list above has to stay sorted by byte value, as SQLite sorts names by default: capitals
    // come before small letters, which puts sqlite_sequence last. A new table needs an entry
    // there, or the count below fails.
    Table names = Query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    // Fatal, because the loop indexes both lists by the same position.
    ASSERT_EQ(names.size(), tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].first);
        EXPECT_EQ(names[i][0], tables[i].first);
        Strings columns;
        // table_info gives one row per column in the order of definition, with the name in its
        // second field. Order matters because other tests here select * and compare by position.
        for (const Strings& row : Query(db, "PRAGMA table_info(" + tables[i].first + ")"))
            columns.push_back(row[1]);
        EXPECT_EQ(columns, tables[i].second);
    }
    // A new game starts with the history the shipped database holds: none.
    for (const char* history : {"TextHistory", "MailHistory", "BankHistory", "TeamHistory", "MemoryHistory"})
        EXPECT_EQ(Query(db, std::string("SELECT COUNT(*) FROM ") + history), (Table{{"0"}})) << history;
}

TEST_F(StoryDatabase, HoldsTheRowsInTheGamesEncodings) {
    DataBank::Connection db = Open(Build(StoryWithEffects()));
    // The cluster column holds the cluster's number, 101, and an age that is not given reads back
    // as empty text.
    EXPECT_EQ(Query(db, "SELECT ID, Color, Name, InitialBank, TeamMember, Cluster, Age FROM Profile"),
              (Table{{"1", "Red", "Ann", "100", "Amy", "101", ""}}));
    // The first situation stands in its own column, and the other two share the next one as a
    // comma-separated list.
    EXPECT_EQ(Query(db, "SELECT * FROM Cluster"), (Table{{"101", "1001", "1002,1003", "False"}}));
    // Text and mail situations point to their opening node by its id, while a news situation uses
    // its own number, 1002, which is also the ID of its row in News.
    EXPECT_EQ(Query(db, "SELECT * FROM Situation ORDER BY ID"),
              (Table{{"1001", "Text", "p.s1.a", "False"},
                     {"1002", "News", "1002", "False"},
                     {"1003", "Mail", "p.s3.m1", "False"}}));
    // Reply rows keep the contact, Bo, as speaker; IsPlayer tells who is talking. In the second
    // row the team member is the number 1, Amy's ID in Team, and the join is stored as the value
    // 1. Replies without effects hold zeros and empty text, and "End" closes a path.
    EXPECT_EQ(
        Query(db, "SELECT * FROM Text ORDER BY RowId"),
        (Table{{"1", "p.s1.a", "False", "Bo", "Hi", "p.s1.b,p.s1.c", "0", "", "0", "0", ""},
               {"2", "p.s1.b", "True", "Bo", "Yes", "End", "-12.5", "Tea for two", "1", "1", "Amy\u2019s in"},
               {"3", "p.s1.c", "True", "Bo", "No", "End", "0", "", "0", "0", ""}}));
    // Options and next ids are parallel lists: "Yes" leads to p.s3.m2 and "No" to p.s3.m3. The
    // replies are rows of their own, marked as the player's and carrying the same subject.
    EXPECT_EQ(Query(db, "SELECT * FROM Mail ORDER BY ID"),
              (Table{{"p.s3.m1", "1003", "False", "Bank", "Hello", "Pay?", "Yes,No", "p.s3.m2,p.s3.m3", "0",
                      "", "0", "0", ""},
                     {"p.s3.m2", "1003", "True", "Bank", "Hello", "Yes.", "", "End", "0", "", "0", "0", ""},
                     {"p.s3.m3", "1003", "True", "Bank", "Hello", "No.", "", "End", "0", "", "0", "0", ""}}));
    EXPECT_EQ(Query(db, "SELECT * FROM News"), (Table{{"1002", "Rain", "It rains.", "pic", "0", "", "0"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM Team"), (Table{{"1", "Amy", "1", ""}}));
    EXPECT_EQ(Query(db, "SELECT * FROM TypingSpeed"), (Table{{"1", "Bo", "120"}}));
    // SQLite keeps here the highest ID used by an AUTOINCREMENT table. Version is the one table
    // listed, at 1.
    EXPECT_EQ(Query(db, "SELECT name, seq FROM sqlite_sequence"), (Table{{"Version", "1"}}));
}

// Every text contact gets a row, the ones the author left out at the default speed; e-mail
// correspondents do not type.
TEST_F(StoryDatabase, EveryTextContactHasATypingSpeed) {
    // Gives the "No" reply a second contact, Cy, for whom the story sets no speed.
    std::string profile = Edit(kProfile, "        say: No\n", "        contact: Cy\n        say: No\n");
    auto compiled = content::Compile(Sources({{"p", profile}}));
    EXPECT_EQ(compiled.diagnostics.ErrorCount(), 0);
    content::AssignIds(compiled.story);
    DataBank::Connection db = Open(content::BuildDatabase(compiled.story));
    // Sorting by rowid shows the order of insertion: Bo with the speed the story gives, then Cy
    // with the default.
    EXPECT_EQ(Query(db, "SELECT * FROM TypingSpeed ORDER BY rowid"),
              (Table{{"1", "Bo", "120"}, {"1", "Cy", std::to_string(content::kDefaultWordsPerMinute)}}));
}

TEST_F(StoryDatabase, HoldsWhenClustersHappenAndTheDaysSituationsArePinnedTo) {
    // The block form of story_time reads as the flow form does.
    std::string profile = Edit(kProfile, "    situations: [s2, s3]\n",
                               "    situations: [s2, s3]\n"
                               "    story_time:\n"
                               "      start: 2025-10-01\n"
                               "      end: 2025-10-26\n");
    // Edits the result of the first edit, so the story carries both the cluster's dates and the
    // mail's day.
    profile = Edit(profile, "    app: mail\n", "    app: mail\n    story_day: 2025-10-14\n");
    DataBank::Connection db = Open(Build(profile));
    EXPECT_EQ(Query(db, "SELECT * FROM ClusterTime"), (Table{{"101", "2025-10-01", "2025-10-26"}}));
    // Just the mail situation, 1003, has a day, so the other two get no row.
    EXPECT_EQ(Query(db, "SELECT * FROM SituationTime"), (Table{{"1003", "2025-10-14"}}));
    // Without story time the tables stay empty, and the phone keeps its own clock.
    DataBank::Connection plain = Open(Build(kProfile));
    EXPECT_EQ(Query(plain, "SELECT COUNT(*) FROM ClusterTime"), (Table{{"0"}}));
}

TEST_F(StoryDatabase, TheSameSourcesGiveTheSameBytes) {
    // Two complete runs from the same text: anything that varies between them in compiling,
    // numbering or writing, such as a time or an unstable order, would show up as different bytes.
    std::vector<uint8_t> first = Build(StoryWithEffects());
    std::vector<uint8_t> second = Build(StoryWithEffects());
    // Two empty results would also be equal, so emptiness is ruled out first.
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == Build(kProfile));  // and different sources give different bytes
}

TEST_F(StoryDatabase, MultiLineMessagesKeepTheirLinesAndProfilesTheirNumberOrder) {
    // The ten spaces of indentation belong to the source and are dropped, while the blank line
    // inside the message stays. The stored text ends at "bye", without a closing line break.
    std::string first = Edit(kProfile, "say: Hi", "say: |\n          Hi\n          there\n\n          bye");
    std::string second = Edit(Edit(Edit(kProfile, "number: 1", "number: 7"), "color: Red", "color: Blue"),
                              "title: Rain", "title: Snow");
    auto compiled = content::Compile(Sources({{"a_later", second}, {"b_first", first}}));
    ASSERT_FALSE(compiled.diagnostics.HasErrors()) << testing::PrintToString(Messages(compiled.diagnostics));
    content::AssignIds(compiled.story);
    DataBank::Connection db = Open(content::BuildDatabase(compiled.story));
    // The source a_later comes first in the list and by name but has number 7. Getting 1 before 7
    // therefore means the number decides the order.
    EXPECT_EQ(Query(db, "SELECT ID, Cluster FROM Profile"), (Table{{"1", "101"}, {"7", "701"}}));
    // Node ids begin with the name of their source, here b_first.
    EXPECT_EQ(Query(db, "SELECT Content FROM Text WHERE ID = 'b_first.s1.a'"), (Table{{"Hi\nthere\n\nbye"}}));
}

// The built database, played by the game's own loader.
class StoryRoundTrip : public ::testing::Test {
protected:
    // Members are built from top to bottom, so the host has to stay first: the object and
    // components below are created in it.
    testing_support::HostFixture host;
    host::Object* modules = host::Object::Create("Modules");
    StateLoadingModule* progress = modules->AddComponent<StateLoadingModule>();
    SituationModule* situations = modules->AddComponent<SituationModule>();
    Profile* profile = modules->AddComponent<Profile>();
    DbBehaviourModule* loader = modules->AddComponent<DbBehaviourModule>();

    void SetUp() override {
        // The components already exist when this runs. The file has to be in place before a test
        // makes its first request to the loader.
        host::Storage::WriteAllBytes(DbBehaviourModule::WorkingDatabasePath(), Build(StoryWithEffects()));
    }

    // Lists the operations in listener order, so the comparisons below check the sequence as well
    // as the names.
    static Strings Ops(const AppCallbackPtr& cb) {
        Strings ops;
        for (const auto& l : cb->CallbackFuntion.Listeners()) ops.push_back(l.operation);
        return ops;
    }
};

TEST_F(StoryRoundTrip, TheProfileAndTheClusterReadBackAsWritten) {
    EXPECT_EQ(loader->RequestInitialBankBalance(1), 100);
    EXPECT_EQ(loader->RequestTeamMember(1), (Strings{"Amy"}));
    EXPECT_EQ(loader->RequestClusterList(1), (std::vector<int>{101}));
    // The two situation columns of the cluster row come back as one list, with 1001 from the first
    // column in front.
    EXPECT_EQ(loader->RequestSituationFromCluster(101), (std::vector<int>{1001, 1002, 1003}));
}

TEST_F(StoryRoundTrip, ATextSituationLoadsAsTheTreeTheAuthorWrote) {
    // The cast gives null for a node of another kind, so the check that follows also proves that
    // this is a text node.
    auto first = std::dynamic_pointer_cast<TextMsgObj>(loader->FetchSituation(101, 1001, ""));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AppExe_Id, "p.s1.a");
    EXPECT_EQ(first->speaker, "Bo");
    EXPECT_FALSE(first->playerTalking);
    EXPECT_EQ(first->message, (Strings{"Hi"}));
    EXPECT_EQ(first->nextmessage, (Strings{"Yes", "No"}));  // the two choice buttons
    // Fatal because both entries are indexed below. They match the button texts by position: 0 is
    // "Yes" and 1 is "No".
    ASSERT_EQ(first->nextText.size(), 2u);

    // A follow-up is a callback, and the next node hangs from its AppExecution.
    auto yes = std::dynamic_pointer_cast<TextMsgObj>(first->nextText[0]->AppExecution);
    ASSERT_TRUE(yes);
    EXPECT_TRUE(yes->playerTalking);
    ASSERT_EQ(yes->nextText.size(), 1u);
    // A reply that ends the path still has one follow-up, which carries the closing operations
    // instead of another message.
    const AppCallbackPtr& end = yes->nextText[0];
    // The bank and team effects stand between finishing the state and finishing the situation, and
    // this order is part of the check.
    EXPECT_EQ(Ops(end),
              (Strings{"FinishCurrentState", "addBankActivity", "addTeamActivity", "SituationOnFinish"}));
    // Arguments are found by target and operation together, and all come back as strings.
    auto args = [&](const void* target, const char* op) {
        return end->CallbackFuntion.Args().GetEventData<Strings>(target, op);
    };
    EXPECT_EQ(args(profile, Profile::kAddBankActivity), (Strings{"-12.5", "Tea for two"}));
    // The message comes before the value here, unlike the columns of Team. The member stored as 1
    // in the text row has become the name again.
    EXPECT_EQ(args(profile, Profile::kAddTeamActivity), (Strings{"Amy", "Amy\u2019s in", "1"}));
    // The situation comes first, then its cluster.
    EXPECT_EQ(args(situations, SituationModule::kSituationOnFinish), (Strings{"1001", "101"}));

    auto no = std::dynamic_pointer_cast<TextMsgObj>(first->nextText[1]->AppExecution);
    ASSERT_TRUE(no);
    // A reply without effects gets no bank or team operation at all, not one with a zero amount.
    EXPECT_EQ(Ops(no->nextText[0]), (Strings{"FinishCurrentState", "SituationOnFinish"}));
}

TEST_F(StoryRoundTrip, MailAndNewsLoadWithTheirRepliesAndPicture) {
    auto mail = std::dynamic_pointer_cast<EmailExecutionObj>(loader->FetchSituation(101, 1003, ""));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->WithWho, "Bank");
    EXPECT_EQ(mail->Subject, "Hello");
    EXPECT_EQ(mail->OptionDescription, (Strings{"Yes", "No"}));
    // The button texts and the reply bodies are separate lists in the same order, so "No" at index
    // 1 goes with "No." and with the callback followed below.
    EXPECT_EQ(mail->NextEmail, (Strings{"Yes.", "No."}));  // the reply previews
    ASSERT_EQ(mail->NextEmailCallback.size(), 2u);
    auto reply = std::dynamic_pointer_cast<EmailExecutionObj>(mail->NextEmailCallback[1]->AppExecution);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->IsPlayerTalking);

    auto news = std::dynamic_pointer_cast<NewsExec>(loader->FetchSituation(101, 1002, ""));
    ASSERT_TRUE(news);
    EXPECT_EQ(news->AppExe_Id, "1002");
    EXPECT_EQ(news->title, "Rain");
    EXPECT_EQ(news->description, "It rains.");
    EXPECT_EQ(news->iconPath, "pic");
    // The sample news has no replies, so its closing operations hang from the node's own callback.
    // The check is fatal because the next line reads through it.
    ASSERT_TRUE(news->appCallback);
    EXPECT_EQ(Ops(news->appCallback), (Strings{"FinishCurrentState", "SituationOnFinish"}));
}

}  // namespace
