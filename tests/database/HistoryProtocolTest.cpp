/*
 * Drives AppDataManager by its protocol codes: RequestData turns a code and text arguments into
 * rows, and SetData writes a list of rows under a code. The HistoryProtocol fixture seeds the
 * tables, then the tests turn the answers into lines with Describe or look at the tables directly
 * through db. The log shows how many connections a request opened and closed, so it has to be
 * cleared before a request is counted. Expected ids follow from the seeded rows, so the two must
 * be changed together.
 */
#include <algorithm>
#include <set>

#include "DbTestBase.h"
#include "database/AppDataManager.h"
#include "database/BankDataDesc.h"
#include "database/EmailDataDesc.h"
#include "database/NewsDataDesc.h"
#include "database/TeamDataDesc.h"
#include "database/TextDataDesc.h"

using P = AppDataManager::Protocol;
using DataList = AppDataManager::DataList;
using Table = testing_support::FixtureDb::Table;
using Lines = std::vector<std::string>;

namespace {

// One row as a line that says everything the app would read from it.
std::string Describe(const AppDataManager::DataDesc& d) {
    const std::string id = std::to_string(d.id()) + " ";
    if (auto* t = dynamic_cast<const TextDataDesc*>(&d))
        return id + t->sender() + "|" + t->message() + "|" + (t->sentByPlayer() ? "player" : "npc") + "|" +
               std::to_string(t->situationId());
    if (auto* e = dynamic_cast<const EmailDataDesc*>(&d))
        return id + e->sender() + "|" + (e->sentByPlayer() ? "player" : "npc") + "|" + e->subject() + "|" +
               e->content() + "|" + std::to_string(e->situationId());
    if (auto* b = dynamic_cast<const BankDataDesc*>(&d))
        return id + b->amount + "|" + b->activitySummary + "|" + b->balance;
    if (auto* n = dynamic_cast<const NewsDataDesc*>(&d))
        return id + n->title + "|" + n->description + "|" + n->iconPath;
    if (auto* m = dynamic_cast<const TeamDataDesc*>(&d))
        return id + m->member + "|" + m->value + "|" + m->message;
    // A row of another kind becomes a line such as "7 ?", which fails the comparison instead of
    // going unnoticed.
    return id + "?";
}

// A missing answer and an empty one both give no lines here, so a test that cares about the
// difference has to check has_value() first.
Lines Describe(const std::optional<DataList>& rows) {
    Lines lines;
    if (rows)
        for (const auto& d : *rows) lines.push_back(Describe(*d));
    return lines;
}

// The id of -1 is not what gets stored: the write picks the id, and these lines read back as 7, 8
// and so on.
std::shared_ptr<TextDataDesc> Line(const std::string& sender, const std::string& message, bool player,
                                   int sit) {
    return std::make_shared<TextDataDesc>(-1, sender, message, player, sit);
}

// The body is derived from the subject, so a mail with the subject "Again" reads back with "body
// of Again".
std::shared_ptr<EmailDataDesc> Mail(const std::string& sender, bool player, const std::string& subject,
                                    int sit) {
    return std::make_shared<EmailDataDesc>(-1, sender, player, subject, "body of " + subject, sit);
}

// Tells the codes that answer with rows from the rest. The marker test skips what is listed here,
// so a new read code that is left out would be expected to answer nothing and would fail there.
bool IsRead(P p) {
    switch (p) {
        case P::TEXT_GET_LATEST:
        case P::TEXT_GET_FROM_INDEX:
        case P::TEXT_GET_LATEST_BY_SITUATION:
        case P::TEXT_GET_LATEST_BY_SPEAKER:
        case P::BANK_GET_LATEST:
        case P::BANK_GET_FROM_INDEX:
        case P::NEWS_GET_LATEST:
        case P::NEWS_GET_FROM_INDEX:
        case P::NEWS_GET_LATEST_BY_SITUATION:
        case P::TEAM_GET_LATEST:
        case P::TEAM_ACT_GET_LATEST:
        case P::TEAM_GET_FROM_INDEX:
        case P::EMAIL_GET_LATEST:
            return true;
        default:
            return false;
    }
}

}  // namespace

class HistoryProtocol : public DbTest {
protected:
    // Runs anew for each test, because GoogleTest builds a fresh fixture object every time; writes
    // of one test therefore start again from these rows. The highest text id is 6 and the highest
    // mail id is 2, which is where the ids expected after a write come from.
    HistoryProtocol() {
        db.Insert("TextHistory", {{1, 3, "False", "A", "a1"},
                                  {2, 3, "True", "A", "a2"},
                                  {3, 3, "yes", "A", "a3"},
                                  {4, 4, "False", "A", "a4"},
                                  {5, 4, "False", "A", "a5"},
                                  {6, 4, "True", "B", "b1"}});
        // No id is given for these rows. They read back as 1, 2 and 3, their rowids in order of
        // insertion.
        db.Insert(
            "BankHistory",
            {{"", "Salary", "1000", "1000"}, {"", "Rent", "-400", "600"}, {"", "Food", "-50.5", "549.5"}});
        // The last column is the show order, which the reads report as the id. It runs against the
        // order of the first column, and 0 marks an item not shown yet.
        db.Insert("News", {{"5", "Storm", "Rain", "storm", "0", "", 0},
                           {"6", "Fair", "Sun", "sun", "0", "", 2},
                           {"7", "Calm", "Still", "calm", "0", "", 1}});
        // These rows lead from a situation to a news item: situation 30 stands for item 5, Storm,
        // and 31 for item 6, Fair.
        db.Insert("Situation", {{30, "News", "5", "False"}, {31, "News", "6", "False"}});
        // Bo's negative value keeps him out of the reads of Team, while the TeamHistory rows below
        // are returned whatever their value.
        db.Insert("Team", {{1, "Ann", "1", "hi"}, {2, "Bo", "-1", "bye"}, {3, "Cy", "2", "yo"}});
        db.Insert("TeamHistory", {"Member", "Value", "Message"},
                  {{"Ann", "1", "joined"}, {"Bo", "-1", "left"}});
        db.Insert("MailHistory",
                  {{1, 7, "True", "Eve", "Hello", "body1"}, {2, 7, "true", "Eve", "Re", "body2"}});
    }

    // Both counts cover the log since it was last cleared, and both look for the working file's
    // address, so a connection to another file would not be counted.
    int Opens() const { return log.Count("db_connection_string " + WorkingUri()); }
    int Closes() const { return log.Count("DB Close: " + WorkingUri()); }
};

TEST_F(HistoryProtocol, EveryReadCodeAnswersOnItsOwnConnection) {
    struct Case {
        P protocol;
        Lines args;
        Lines rows;
        bool anyOrder = false;  // the statement has no ORDER BY, and the apps sort what they get
    };
    // A "from index" code takes an exclusive bound and then a count. Text index 4 with count 2
    // gives A's rows 1 and 2, the oldest below the bound, and not row 3; bank index 3 gives 2 and
    // then 1, newest first. News index 2 leaves just Calm, since Fair has order 2 and Storm's 0
    // means it was never shown.
    const Case cases[] = {
        // Each speaker's newest rows, newest first; "yes" is not "False", so a3 is the player's.
        {P::TEXT_GET_LATEST, {"2"}, {"5 A|a5|npc|4", "4 A|a4|npc|4", "6 B|b1|player|4"}},
        {P::TEXT_GET_LATEST, {"0"}, {}},
        {P::TEXT_GET_FROM_INDEX, {"4", "2", "A"}, {"1 A|a1|npc|3", "2 A|a2|player|3"}},
        {P::TEXT_GET_LATEST_BY_SITUATION, {"3", "A"}, {"1 A|a1|npc|3", "2 A|a2|player|3", "3 A|a3|player|3"}},
        {P::TEXT_GET_LATEST_BY_SPEAKER, {"2", "A"}, {"5 A|a5|npc|4", "4 A|a4|npc|4"}},
        {P::BANK_GET_LATEST, {"2"}, {"3 -50.5|Food|549.5", "2 -400|Rent|600"}},
        {P::BANK_GET_FROM_INDEX, {"3", "5"}, {"2 -400|Rent|600", "1 1000|Salary|1000"}},
        {P::NEWS_GET_LATEST, {"1"}, {"2 Fair|Sun|sun"}},
        {P::NEWS_GET_FROM_INDEX, {"3", "5"}, {"1 Calm|Still|calm", "2 Fair|Sun|sun"}, true},
        {P::NEWS_GET_FROM_INDEX, {"2", "5"}, {"1 Calm|Still|calm"}},
        {P::NEWS_GET_LATEST_BY_SITUATION, {"30"}, {"0 Storm|Rain|storm"}},  // not shown yet
        {P::NEWS_GET_LATEST_BY_SITUATION, {"31"}, {"2 Fair|Sun|sun"}},
        {P::TEAM_GET_LATEST, {"5"}, {"3 Cy|2|yo", "1 Ann|1|hi"}},
        {P::TEAM_ACT_GET_LATEST, {"5"}, {"2 Bo|-1|left", "1 Ann|1|joined"}},
        {P::TEAM_GET_FROM_INDEX, {"3", "5"}, {"1 Ann|1|hi"}},
        // Only exactly "True" marks an e-mail as the player's.
        {P::EMAIL_GET_LATEST, {}, {"2 Eve|npc|Re|body2|7", "1 Eve|player|Hello|body1|7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.protocol));
        // Without this the counts below would add up over the cases.
        log.Clear();
        std::optional<DataList> rows = AppDataManager::RequestData(c.protocol, c.args);
        // Describe would turn a missing answer into an empty list, which is just what the case
        // with a count of "0" expects.
        ASSERT_TRUE(rows.has_value());
        Lines got = Describe(rows);
        // Lines sort as text, so the expected rows of such a case must be listed in text order
        // too.
        if (c.anyOrder) std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(Opens(), 1);
        EXPECT_EQ(Closes(), 1);
    }
    // The mail code needs no arguments, so leaving them out altogether works like passing an empty
    // list.
    EXPECT_EQ(Describe(AppDataManager::RequestData(P::EMAIL_GET_LATEST, std::nullopt)).size(), 2u);
}

// Uses the base fixture, which has none of the rows seeded above. An empty history answers with a
// list of no rows, not with nullopt, which is the reply of codes that do not read.
TEST_F(DbTest, ReadsOfAnEmptyHistoryAreEmpty) {
    for (P p : {P::TEXT_GET_LATEST, P::BANK_GET_LATEST, P::NEWS_GET_LATEST, P::TEAM_ACT_GET_LATEST}) {
        SCOPED_TRACE(int(p));
        auto rows = AppDataManager::RequestData(p, {"10"});
        ASSERT_TRUE(rows.has_value());
        EXPECT_TRUE(rows->empty());
    }
}

TEST_F(HistoryProtocol, ReadCodesCheckTheirArgumentsBeforeOpening) {
    // The number is the fewest arguments a code accepts. EMAIL_GET_LATEST is absent because it
    // takes none.
    const std::pair<P, size_t> reads[] = {
        {P::TEXT_GET_LATEST, 1},
        {P::TEXT_GET_FROM_INDEX, 3},
        {P::TEXT_GET_LATEST_BY_SITUATION, 2},
        {P::TEXT_GET_LATEST_BY_SPEAKER, 2},
        {P::BANK_GET_LATEST, 1},
        {P::BANK_GET_FROM_INDEX, 2},
        {P::NEWS_GET_LATEST, 1},
        {P::NEWS_GET_FROM_INDEX, 2},
        {P::NEWS_GET_LATEST_BY_SITUATION, 1},
        {P::TEAM_GET_LATEST, 1},
        {P::TEAM_ACT_GET_LATEST, 1},
        {P::TEAM_GET_FROM_INDEX, 2},
    };
    for (auto [protocol, needed] : reads) {
        SCOPED_TRACE(int(protocol));
        log.Clear();
        // The parentheses build needed - 1 copies of "1", so a code that needs one argument gets
        // an empty list here.
        EXPECT_THROW(AppDataManager::RequestData(protocol, Lines(needed - 1, "1")), std::invalid_argument);
        EXPECT_THROW(AppDataManager::RequestData(protocol, std::nullopt), std::invalid_argument);
        // Counted before the next request, so the promise that nothing is opened covers too few or
        // absent arguments, not badly formed numbers.
        EXPECT_EQ(Opens(), 0);
        // The count is now right but the numbers are not. For a code that also takes a speaker,
        // "one" is a possible name, so the exception has to come from a numeric argument.
        Lines notNumbers(needed, "one");
        EXPECT_THROW(AppDataManager::RequestData(protocol, notNumbers), std::invalid_argument);
    }
}

TEST_F(HistoryProtocol, MarkerAndWriteCodesAnswerNoneAndOnlyWriteCodesWrite) {
    // TEAM_ACT_WRITE_TO_HISTORY is not in this set: rows sent under that code are not stored.
    const std::set<P> writes = {P::TEXT_WRITE_TO_HISTORY, P::BANK_WRITE_TO_HISTORY, P::NEWS_WRITE_TO_HISTORY,
                                P::TEAM_WRITE_TO_HISTORY, P::EMAIL_WRITE_TO_HISTORY};
    // Two kinds of row are mixed, so a code that wrongly wrote something would either add a row or
    // throw on the kind it does not take.
    const DataList rows = {Line("A", "x", true, 1), std::make_shared<TeamDataDesc>(-1, "Zed", "1", "")};
    // The codes are walked by number, so one above 28 is not covered until this bound is raised.
    for (int code = 0; code <= 28; ++code) {
        P p = P(code);
        if (IsRead(p)) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(AppDataManager::RequestData(p, {"1", "1", "A"}), std::nullopt);
        EXPECT_EQ(AppDataManager::RequestData(p, std::nullopt), std::nullopt);
        // Write codes have been asked for rows by now, but must not be given the mixed list, which
        // they would store in part before throwing.
        if (writes.count(p)) continue;
        log.Clear();
        AppDataManager::SetData(p, rows);
        EXPECT_EQ(Opens(), 0);
    }
    EXPECT_EQ(db.Value("SELECT count(*) FROM TextHistory"), "6");
    EXPECT_EQ(db.Value("SELECT count(*) FROM TeamHistory"), "2");
}

TEST_F(HistoryProtocol, TextLinesOfOneWriteGetConsecutiveIdsAndAFailingLineIsSkipped) {
    // The trigger makes the database itself refuse one chosen line, so the failure falls in the
    // middle of a batch.
    db.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON TextHistory WHEN NEW.Content = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string name = "D'Arcy \"DJ\"";
    AppDataManager::SetData(P::TEXT_WRITE_TO_HISTORY,
                            {Line(name, "It's \"ok\"", true, 8), Line(name, "boom", false, 8),
                             Line(name, "then", false, 8), Line("A", "a6", false, 9)});
    // Checked before reading back, because the read opens a connection of its own.
    EXPECT_EQ(Opens(), 1);
    EXPECT_EQ(Closes(), 1);
    EXPECT_TRUE(log.Contains("Executed query:"));
    // The ids continue from the seeded 6: the first line gets 7, the refused one uses up no id,
    // "then" gets 8, and A's line gets 9 although its speaker differs.
    EXPECT_EQ(Describe(AppDataManager::RequestData(P::TEXT_GET_LATEST_BY_SPEAKER, {"5", name})),
              (Lines{"8 " + name + "|then|npc|8", "7 " + name + "|It's \"ok\"|player|8"}));
    EXPECT_EQ(db.Rows("SELECT ID, IsPlayer FROM TextHistory WHERE Speaker = 'A' ORDER BY ID DESC LIMIT 1"),
              (Table{{"9", "False"}}));
}

TEST_F(HistoryProtocol, NewsItemsOfOneWriteShareTheNextShowOrder) {
    db.Insert("News", {{"8", "Mayor's \"plan\"", "", "", "0", "", 0}});
    AppDataManager::SetData(P::NEWS_WRITE_TO_HISTORY,
                            {std::make_shared<NewsDataDesc>(-1, "Storm", "", ""),
                             std::make_shared<NewsDataDesc>(-1, "Mayor's \"plan\"", "", "")});
    // The highest order was 2, so both items get 3, while Fair and Calm keep theirs. Items are
    // found by title; Storm's description and icon stay, although the row passed in had them
    // empty.
    EXPECT_EQ(db.Rows("SELECT Title, ShowOrder FROM News ORDER BY ID"),
              (Table{{"Storm", "3"}, {"Fair", "2"}, {"Calm", "1"}, {"Mayor's \"plan\"", "3"}}));
    // Both items have order 3, and this test leaves open which comes first, so the lines are
    // sorted.
    Lines latest = Describe(AppDataManager::RequestData(P::NEWS_GET_LATEST, {"2"}));
    std::sort(latest.begin(), latest.end());
    EXPECT_EQ(latest, (Lines{"3 Mayor's \"plan\"||", "3 Storm|Rain|storm"}));
}

TEST_F(HistoryProtocol, NewsOfOneWriteReadsBackLaterArrivalFirstAndAnOldSaveStillReads) {
    auto write = [](std::vector<const char*> titles) {
        AppDataManager::DataList rows;
        for (const char* t : titles) rows.push_back(std::make_shared<NewsDataDesc>(-1, t, "", ""));
        AppDataManager::SetData(P::NEWS_WRITE_TO_HISTORY, rows);
    };
    // Asks for four items although there are three, so the limit cannot hide one.
    auto latest = [] {
        Lines titles;
        auto rows = AppDataManager::RequestData(P::NEWS_GET_LATEST, {"4"});
        for (auto& row : *rows) titles.push_back(static_cast<NewsDataDesc&>(*row).title);
        return titles;
    };
    // Arrived Calm, then Storm, then Fair (against their table order), shown at one closing.
    write({"Calm", "Storm", "Fair"});
    // All three share order 3, so this sequence cannot come from the order number; it rests on the
    // ranks kept in NewsShownRank.
    EXPECT_EQ(latest(), (Lines{"Fair", "Storm", "Calm"}));
    write({"Storm"});
    // Storm moves on to order 4 and to the front, while Fair and Calm stay at 3 and keep their
    // ranks.
    EXPECT_EQ(latest(), (Lines{"Storm", "Fair", "Calm"}));

    // A save from before the ranks reads by order number alone, and takes ranks at its next write.
    db.Exec("DROP TABLE NewsShownRank");
    const Lines old = latest();
    ASSERT_EQ(old.size(), 3u);
    // Without ranks Fair and Calm tie at 3, so just the front item, with order 4, is certain.
    EXPECT_EQ(old.front(), "Storm");
    // Resets every item to not shown, so Storm, which is not written again, drops out of the last
    // list.
    db.Exec("UPDATE News SET ShowOrder = 0");
    write({"Fair", "Calm"});
    EXPECT_EQ(latest(), (Lines{"Calm", "Fair"}));
}

// The table does hold an item, but with order 0, so the write takes the next number, 1.
TEST_F(DbTest, FirstNewsWriteOnAnEmptyTableUsesOrderOne) {
    db.Insert("News", {{"1", "Only", "", "", "0", "", 0}});
    AppDataManager::SetData(P::NEWS_WRITE_TO_HISTORY, {std::make_shared<NewsDataDesc>(-1, "Only", "", "")});
    EXPECT_EQ(db.Value("SELECT ShowOrder FROM News"), "1");
}

TEST_F(HistoryProtocol, EmailsOfOneWriteShareTheNextId) {
    const std::string subject = "Can't \"wait\"";
    AppDataManager::SetData(P::EMAIL_WRITE_TO_HISTORY,
                            {Mail("Eve", true, subject, 9), Mail("Eve", false, "Re", 9)});
    // Mails of one batch share an id, unlike text lines: both get 3, and the next batch gets 4.
    EXPECT_EQ(db.Rows("SELECT ID, SitID, IsPlayer, Speaker, Subject FROM MailHistory WHERE rowid > 2"),
              (Table{{"3", "9", "True", "Eve", subject}, {"3", "9", "False", "Eve", "Re"}}));
    AppDataManager::SetData(P::EMAIL_WRITE_TO_HISTORY, {Mail("Eve", false, "Again", 9)});
    EXPECT_EQ(Describe(AppDataManager::RequestData(P::EMAIL_GET_LATEST, {})).front(),
              "4 Eve|npc|Again|body of Again|9");
}

TEST_F(HistoryProtocol, BankAndCircleWritesAppendRowsThatReadBackNewestFirst) {
    AppDataManager::SetData(P::BANK_WRITE_TO_HISTORY,
                            {std::make_shared<BankDataDesc>(-1, "-12.5", "Bob's \"deli\"", "537")});
    EXPECT_EQ(db.Rows("SELECT * FROM BankHistory WHERE rowid = 4"),
              (Table{{"", "Bob's \"deli\"", "-12.5", "537"}}));
    EXPECT_EQ(Describe(AppDataManager::RequestData(P::BANK_GET_LATEST, {"1"})),
              (Lines{"4 -12.5|Bob's \"deli\"|537"}));

    AppDataManager::SetData(P::TEAM_WRITE_TO_HISTORY,
                            {std::make_shared<TeamDataDesc>(-1, "O'Hara", "1", "Said \"yes\"")});
    // This row must not turn up below. The O'Hara row was stored by the other code, and
    // TEAM_ACT_GET_LATEST is the one that reads it back, not TEAM_GET_LATEST.
    AppDataManager::SetData(P::TEAM_ACT_WRITE_TO_HISTORY,
                            {std::make_shared<TeamDataDesc>(-1, "Nobody", "1", "")});
    EXPECT_EQ(Describe(AppDataManager::RequestData(P::TEAM_ACT_GET_LATEST, {"5"})),
              (Lines{"3 O'Hara|1|Said \"yes\"", "2 Bo|-1|left", "1 Ann|1|joined"}));
}

TEST_F(HistoryProtocol, AWriteStopsAtTheFirstRowOfTheWrongKind) {
    auto bank = std::make_shared<BankDataDesc>(-1, "1", "x", "1");
    EXPECT_THROW(AppDataManager::SetData(P::TEXT_WRITE_TO_HISTORY,
                                         {Line("C", "c1", false, 1), bank, Line("C", "c2", false, 1)}),
                 std::bad_cast);
    // What came before the wrong row stays stored and what came after is never reached, so a
    // caller that catches the exception must expect a partly written batch.
    EXPECT_EQ(db.Rows("SELECT ID, Content FROM TextHistory WHERE Speaker = 'C'"), (Table{{"7", "c1"}}));
    EXPECT_THROW(AppDataManager::SetData(P::EMAIL_WRITE_TO_HISTORY,
                                         {Mail("Eve", true, "S", 1), Line("C", "c", false, 1)}),
                 std::bad_cast);
    EXPECT_EQ(db.Value("SELECT count(*) FROM MailHistory"), "3");
    // An empty pointer is reported differently from a row of the wrong kind.
    EXPECT_THROW(AppDataManager::SetData(P::BANK_WRITE_TO_HISTORY, {nullptr}), std::invalid_argument);
}

TEST(HistoryRecords, CastAndComparationOrderByIndex) {
    DataList rows = {std::make_shared<TextDataDesc>(5, "A", "x", true, 1),
                     std::make_shared<TextDataDesc>(2, "A", "y", true, 1)};
    auto texts = AppDataManager::Cast<TextDataDesc>(rows);
    const auto& byIndex = TextDataDesc::Comparation::Instance();
    EXPECT_EQ(&byIndex, &TextDataDesc::Comparation::Instance());
    EXPECT_EQ(byIndex.Compare(*texts[0], *texts[1]), 1);
    EXPECT_EQ(byIndex.Compare(*texts[1], *texts[0]), -1);
    EXPECT_EQ(byIndex.Compare(*texts[0], *texts[0]), 0);
    // The same object gives a three-way result through Compare and serves std::sort as its
    // less-than test; row 2 ends up before row 5.
    std::sort(texts.begin(), texts.end(), byIndex);
    EXPECT_EQ(texts.front()->id(), 2);
    rows.push_back(std::make_shared<BankDataDesc>(1, "", "", ""));
    // One row of another kind makes the whole conversion fail, rather than being left out of the
    // result.
    EXPECT_THROW(AppDataManager::Cast<TextDataDesc>(rows), std::bad_cast);
}
