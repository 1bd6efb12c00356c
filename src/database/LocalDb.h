#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "database/SqliteHelper.h"
#include "database/StoryStep.h"

namespace DataBank {

// Every query of the game. Each value goes in as a bound parameter; table names come from fixed
// lists. Open one for a task, read what the operations return, then close() it.
class LocalDb : public SqliteHelper {
public:
    static constexpr std::string_view QuillomarTag = "Quillomar: LocalDb:\t";

    static constexpr std::string_view TABLE_PROFILE = "Profile";
    static constexpr std::string_view TABLE_CLUSTER = "Cluster";
    static constexpr std::string_view TABLE_SITUATION = "Situation";
    static constexpr std::string_view TABLE_TEXT = "Text";
    static constexpr std::string_view TABLE_MAIL = "Mail";
    static constexpr std::string_view TABLE_NEWS = "News";
    static constexpr std::string_view TABLE_TEAM = "Team";
    static constexpr std::string_view TABLE_TEXT_HISTORY = "TextHistory";
    static constexpr std::string_view TABLE_MAIL_HISTORY = "MailHistory";
    static constexpr std::string_view TABLE_BANK_HISTORY = "BankHistory";
    static constexpr std::string_view TABLE_TEAM_HISTORY = "TeamHistory";
    static constexpr std::string_view KEY_ID = "ID";
    static constexpr std::string_view KEY_APP = "APP";
    static constexpr std::string_view KEY_SITINDEX = "SitIndex";
    static constexpr std::string_view KEY_ISDONE = "IsDone";
    static constexpr std::string_view KEY_SOCIALIMPACT = "SituationSocialImpact";
    static constexpr std::string_view KEY_SITUATION = "Situation";
    static constexpr std::string_view KEY_INITIALBANK = "InitialBank";
    static constexpr std::string_view KEY_TEAMMEMBER = "TeamMember";
    static constexpr std::string_view KEY_CLUSTER = "Cluster";
    static constexpr std::string_view KEY_SPEAKER = "Speaker";
    static constexpr std::string_view KEY_SHOWORDER = "ShowOrder";
    static constexpr std::string_view KEY_TITLE = "Title";
    static constexpr std::string_view KEY_MEMBER = "Member";

    // app_name is not used.
    LocalDb(const std::string& app_name, bool readProfile);

    using SqliteHelper::connection;  // for the story lines' translations, read on the same connection

    std::string TABLE_NAME;  // always empty
    std::array<std::string, 6> COLUMNS;

    // Profile, cluster and situation.
    RowReader getAllProfile();
    RowReader getInitBankBalance(const std::string& id);
    RowReader getTeamMember(const std::string& id);
    RowReader getClusterList(const std::string& id);
    RowReader getSitByCluster(const std::string& id);
    // Removes from `before` (first occurrence each) the situations already done; returns it.
    std::vector<int>& updateSitStatus(std::vector<int>& before);
    void setClusterFinished(const std::string& id);
    void setSitFinished(const std::string& id);
    // [APP, SitIndex] of the situation; both empty when it has no row.
    std::array<std::string, 2> getSituationIndex(const std::string& id);
    // The rows of content table "Text", "Mail" or "News" with that ID; other tables are refused.
    RowReader getDataByString(const std::string& table, const std::string& str) override;
    // The member's name, or empty when the catalogue has no such row.
    std::string getTeamMemberNameFromIndex(int idx);

    // Text history. A failing insert is logged and swallowed, so one bad line does not stop the rest.
    void appendTableFromBottom(const std::string& table_name, const HistoryEntity& history) override;
    RowReader getHistDataFromIndex(int startIndex, int length, const std::string& sender);
    RowReader getHistDataSituation(int situationID, const std::string& sender);
    RowReader getHistDataUpdate(int length, const std::string& s);
    RowReader getUniqueConversation();
    RowReader getLatestID(const std::string& table);

    // Bank history.
    void appendTableFromBottom(const std::string& table_name, const BankEntity& bank) override;
    RowReader getBankDataUpdate(int length);
    RowReader getBankFromIndex(int startIndex, int length);

    // E-mail history.
    void appendTableFromBottom(const std::string& table_name, const MailEntity& mail) override;
    RowReader getMailDataUpdate();
    RowReader getLatestMailOrderID();

    // News: showing an item sets its ShowOrder, found by title; table_name is not used.
    void appendTableFromBottom(const std::string& table_name, const NewsEntity& News) override;
    // Where an item stands among those shown at the same closing (1 = first to arrive).
    void setNewsShownRank(const std::string& title, int rank);
    RowReader getNewsDataUpdate(int length);
    RowReader getNewsFromIndex(int startIndex, int length);
    RowReader getNewsDataSituation(int ID);
    RowReader getLatestNewsOrderID();

    // Circle.
    void appendTableFromBottom(const std::string& table_name, const TeamEntity& team) override;
    RowReader getTeamDataUpdate(int length);
    RowReader getTeamActDataUpdate(int length);
    RowReader getTeamFromIndex(int startIndex, int length);

    // Left to the base, or tied to TABLE_NAME, which is empty: nothing in the game calls these.
    RowReader getDataById(int id) override;
    void deleteDataById(int id) override;
    void deleteDataByString(const std::string& id) override;
    RowReader getAllData() override;
    void deleteAllData() override;
    using SqliteHelper::deleteAllData;
    using SqliteHelper::getAllData;
    using SqliteHelper::getNumOfRows;

private:
    template <class... Values>
    RowReader Query(std::string_view sql, const Values&... values) {
        Statement statement = getDbCommand(sql);
        if constexpr (sizeof...(Values) > 0) statement.BindAll(values...);
        return RowReader(std::move(statement));
    }
    // Every write goes through here, so a story step can keep it for a retry.
    template <class... Values>
    void Execute(std::string_view sql, const Values&... values) {
        StoryStep::Write(connection(), sql, {ToSqlValue(values)...});
    }
    static SqlValue ToSqlValue(const std::string& v) { return v; }
    static SqlValue ToSqlValue(const char* v) { return std::string(v); }
    static SqlValue ToSqlValue(int v) { return int64_t(v); }
    static SqlValue ToSqlValue(int64_t v) { return v; }
    static SqlValue ToSqlValue(double v) { return v; }
};

}  // namespace DataBank
