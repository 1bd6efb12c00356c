/*
 * Answers history requests by turning database rows into record objects, and appends records as
 * new rows. A read opens its own connection, runs its query, passes each result through the row
 * builder for its kind and closes again, so the returned list no longer depends on the database. A
 * write keeps one connection for the whole list and checks and appends its elements one by one, in
 * order. Numbers for new rows come from the largest one already stored.
 */
#include "database/HistoryAnswers.h"

#include <stdexcept>

#include "database/BankDataDesc.h"
#include "database/BankEntity.h"
#include "database/EmailDataDesc.h"
#include "database/HistoryEntity.h"
#include "database/LocalDb.h"
#include "database/MailEntity.h"
#include "database/NewsDataDesc.h"
#include "database/NewsEntity.h"
#include "database/TeamDataDesc.h"
#include "database/TeamEntity.h"
#include "database/TextDataDesc.h"
#include "database/TextParsing.h"
#include "database/Translations.h"

using DataBank::LocalDb;
using DataBank::ParseInt;
using DataBank::RowReader;
using DataList = HistoryAnswers::DataList;

namespace {

// The working database, opened for one call.
LocalDb Open() { return LocalDb("", false); }

std::shared_ptr<AppDataManager::DataDesc> TextRow(const RowReader& r) {
    // The columns are passed on in the order WriteData uses for the same entity: id, situation,
    // player flag, speaker, words.
    DataBank::HistoryEntity h(r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4));
    return std::make_shared<TextDataDesc>(ParseInt(h._id), h._Speaker, h._Content, h._isPlayer,
                                          ParseInt(h._sitID));
}

std::shared_ptr<AppDataManager::DataDesc> BankRow(const RowReader& r) {
    // The row has the summary before the amount, as in WriteBankData, but the record takes the
    // amount first; hence 3 before 2.
    return std::make_shared<BankDataDesc>(ParseInt(r.Text(0)), r.Text(3), r.Text(2), r.Text(4));
}

// News rows keep their English, since an item is marked shown by its title; the feed shows them
// in the player's language.
std::shared_ptr<AppDataManager::DataDesc> NewsRow(const RowReader& r, DataBank::Translations& language) {
    // The translation works on the whole row, so all seven columns are copied even though four are
    // used. The id is taken from the last column, the position where WriteNewsData's entity holds
    // the order number.
    std::vector<std::string> row(7);
    for (int c = 0; c < 7; ++c) row[size_t(c)] = r.Text(c);
    language.TranslateNews(row);
    return std::make_shared<NewsDataDesc>(ParseInt(row[6]), row[1], row[3], row[2]);
}

// Team rows and circle history rows read alike: (id, Member, Value, Message).
std::shared_ptr<AppDataManager::DataDesc> TeamRow(const RowReader& r) {
    return std::make_shared<TeamDataDesc>(ParseInt(r.Text(0)), r.Text(1), r.Text(2), r.Text(3));
}

std::shared_ptr<AppDataManager::DataDesc> EmailRow(const RowReader& r) {
    // Only the exact text "True", as WriteMailData stores it, marks a mail as the player's; any
    // other text counts as received.
    return std::make_shared<EmailDataDesc>(ParseInt(r.Text(0)), r.Text(3), r.Text(2) == "True", r.Text(4),
                                           r.Text(5), ParseInt(r.Text(1)));
}

// Adds to the list without clearing it, which lets GetHistoryUpdate gather several queries into
// one.
template <class Build>
void Collect(RowReader rows, Build build, DataList& into) {
    while (rows.Read()) into.push_back(build(rows));
}

// Runs one query on its own connection and builds a row from each result.
template <class Run, class Build>
DataList Read(Run run, Build build) {
    // The rows are fetched one at a time from the open connection, so the list must be complete
    // before the close.
    LocalDb db = Open();
    DataList list;
    Collect(run(db), build, list);
    db.close();
    return list;
}

template <class Run>
DataList ReadNews(Run run) {
    LocalDb db = Open();
    DataList list;
    {
        // Built on this connection and used for each row. The inner block ends its life before the
        // connection is closed.
        DataBank::Translations language(db.connection());
        auto build = [&](const RowReader& r) { return NewsRow(r, language); };
        Collect(run(db), build, list);
    }
    db.close();
    return list;
}

// The single value of a "latest" query as an integer, 0 when the table has no rows.
int LatestOrZero(RowReader rows) {
    // Starting from 0 gives the first row of an empty table the number 1, since callers add one.
    int latest = 0;
    while (rows.Read()) latest = ParseInt(rows.Text(0));
    return latest;
}

template <class Record>
const Record& As(const std::shared_ptr<AppDataManager::DataDesc>& d) {
    // A null pointer is caught here because it cannot be dereferenced. A record of another class
    // makes the reference cast throw std::bad_cast.
    if (!d) throw std::invalid_argument("history write got an empty row");
    return dynamic_cast<const Record&>(*d);
}

}  // namespace

// First collects the speakers, then asks for each one's latest rows on the same connection. The
// length applies to each speaker, not to the whole: a length of 1 with three speakers asks for one
// row from each. The result is grouped by speaker, so it is not in one order of ids.
DataList HistoryAnswers::GetHistoryUpdate(int length) {
    LocalDb db = Open();
    std::vector<std::string> speakers;
    RowReader unique = db.getUniqueConversation();
    while (unique.Read()) speakers.push_back(unique.Text(0));
    // The names are copied out and this reader is closed before the next queries start.
    unique.Close();
    DataList list;
    for (const std::string& speaker : speakers) Collect(db.getHistDataUpdate(length, speaker), TextRow, list);
    db.close();
    return list;
}

DataList HistoryAnswers::GetHistoryFromIndex(int startIndex, int length, const std::string& sender) {
    return Read([&](LocalDb& db) { return db.getHistDataFromIndex(startIndex, length, sender); }, TextRow);
}

DataList HistoryAnswers::GetHistorySituation(int situationID, const std::string& sender) {
    return Read([&](LocalDb& db) { return db.getHistDataSituation(situationID, sender); }, TextRow);
}

DataList HistoryAnswers::GetHistoryUpdateSpeaker(int length, const std::string& sender) {
    return Read([&](LocalDb& db) { return db.getHistDataUpdate(length, sender); }, TextRow);
}

DataList HistoryAnswers::GetBankUpdate(int length) {
    return Read([&](LocalDb& db) { return db.getBankDataUpdate(length); }, BankRow);
}

DataList HistoryAnswers::GetBankFromIndex(int startIndex, int length) {
    return Read([&](LocalDb& db) { return db.getBankFromIndex(startIndex, length); }, BankRow);
}

DataList HistoryAnswers::GetNewsUpdate(int length) {
    return ReadNews([&](LocalDb& db) { return db.getNewsDataUpdate(length); });
}

DataList HistoryAnswers::GetNewsFromIndex(int startIndex, int length) {
    return ReadNews([&](LocalDb& db) { return db.getNewsFromIndex(startIndex, length); });
}

DataList HistoryAnswers::GetNewsSituation(int situationID) {
    return ReadNews([&](LocalDb& db) {
        // News is looked up by the situation's index, not its id, so the id is translated first on
        // the same connection.
        auto [app, sitIndex] = db.getSituationIndex(std::to_string(situationID));
        return db.getNewsDataSituation(ParseInt(sitIndex));
    });
}

DataList HistoryAnswers::GetTeamUpdate(int length) {
    return Read([&](LocalDb& db) { return db.getTeamDataUpdate(length); }, TeamRow);
}

DataList HistoryAnswers::GetTeamActUpdate(int length) {
    return Read([&](LocalDb& db) { return db.getTeamActDataUpdate(length); }, TeamRow);
}

DataList HistoryAnswers::GetTeamFromIndex(int startIndex, int length) {
    return Read([&](LocalDb& db) { return db.getTeamFromIndex(startIndex, length); }, TeamRow);
}

DataList HistoryAnswers::GetEmailUpdate() {
    return Read([](LocalDb& db) { return db.getMailDataUpdate(); }, EmailRow);
}

void HistoryAnswers::WriteData(const DataList& data) {
    LocalDb db = Open();
    for (const auto& d : data) {
        const TextDataDesc& line = As<TextDataDesc>(d);
        // Read again for each line, because the line just appended is now the latest: after 41,
        // two lines become 42 and 43.
        int last = LatestOrZero(db.getLatestID("TextHistory"));
        DataBank::HistoryEntity entity(std::to_string(last + 1), std::to_string(line.situationId()),
                                       line.sentByPlayer() ? "True" : "False", line.sender(), line.message());
        db.appendTableFromBottom("TextHistory", entity);
    }
    db.close();
}

void HistoryAnswers::WriteBankData(const DataList& data) {
    LocalDb db = Open();
    for (const auto& d : data) {
        const BankDataDesc& bank = As<BankDataDesc>(d);
        db.appendTableFromBottom(
            "BankHistory", DataBank::BankEntity("", "", bank.activitySummary, bank.amount, bank.balance));
    }
    db.close();
}

void HistoryAnswers::WriteNewsData(const DataList& data) {
    LocalDb db = Open();
    // Worked out once before the loop, so the whole list shares one number: if the latest is 7,
    // each item gets 8. The rank then tells them apart as 1, 2, 3 in list order.
    const std::string order = std::to_string(LatestOrZero(db.getLatestNewsOrderID()) + 1);
    int rank = 0;
    for (const auto& d : data) {
        const NewsDataDesc& news = As<NewsDataDesc>(d);
        // A record may carry the translated title the feed shows. The stored title is needed both
        // for the new row and for the rank, which finds its item by that title.
        const std::string title = DataBank::Translations(db.connection()).SourceNewsTitle(news.title);
        db.appendTableFromBottom(
            "News", DataBank::NewsEntity("", title, news.description, news.iconPath, "", "", order));
        db.setNewsShownRank(title, ++rank);
    }
    db.close();
}

void HistoryAnswers::WriteTeamData(const DataList& data) {
    LocalDb db = Open();
    for (const auto& d : data) {
        const TeamDataDesc& team = As<TeamDataDesc>(d);
        // The record's own id is not passed on, so rows read earlier can be written again as new
        // ones.
        db.appendTableFromBottom("TeamHistory",
                                 DataBank::TeamEntity("", team.member, team.value, team.message));
    }
    db.close();
}

void HistoryAnswers::WriteMailData(const DataList& data) {
    LocalDb db = Open();
    // Taken once, unlike in WriteData, so mails written together share an id: after 12, all of
    // them get 13. A list written in two calls would get two ids.
    const std::string id = std::to_string(LatestOrZero(db.getLatestMailOrderID()) + 1);
    for (const auto& d : data) {
        const EmailDataDesc& mail = As<EmailDataDesc>(d);
        db.appendTableFromBottom(
            "MailHistory", DataBank::MailEntity(id, std::to_string(mail.situationId()),
                                                mail.sentByPlayer() ? "True" : "False", mail.sender(),
                                                mail.subject(), mail.content(), "", "", "", "", "", "", ""));
    }
    db.close();
}
