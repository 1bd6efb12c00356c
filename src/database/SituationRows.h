#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/Sqlite.h"

namespace DataBank {

class LocalDb;
class Translations;

// The rows one situation's loading reads, over the caller's open connection, all inside one read
// transaction (Begin/End). Every query is prepared once per situation and kept: preparing it again
// for every node cost more than running it. Each is read out and reset before the next is run,
// so one statement serves the loader's whole recursion.
class SituationRows {
public:
    explicit SituationRows(LocalDb& db);
    ~SituationRows();
    SituationRows(const SituationRows&) = delete;
    SituationRows& operator=(const SituationRows&) = delete;

    // One read transaction for the whole situation: outside one, SQLite takes and drops its file
    // lock and checks for a journal around every query. A savepoint nests inside a story step that
    // is already open on this connection. End never throws; a failure is logged.
    void Begin();
    void End();

    // The rows of content table `table` ("Text", "Mail", "News") whose ID is `id`, every column
    // as text, in column order, the lines a player reads in the player's language.
    using Row = std::vector<std::string>;
    std::vector<Row> Rows(const std::string& table, const std::string& id);

    // The nodes of `app` that the story-memory table `table` ("Memory" or "Branch") has rows for,
    // found with one scan per situation; none when the database lacks the table.
    const std::set<std::string>* NodesWith(const char* table, const std::string& app);

    struct Effect {
        std::string op, name;
        int64_t value = 0;
    };
    // A node's effects on the marks, in order.
    std::vector<Effect> Effects(const std::string& app, const std::string& nodeId);
    // The alternatives of a node's way on `position`, in order: (condition, next).
    std::vector<std::pair<std::string, std::string>> Branches(const std::string& app,
                                                              const std::string& nodeId, int64_t position);

private:
    Statement& Prepared(std::optional<Statement>& slot, std::string_view sql);
    bool HasTable(const char* table);

    LocalDb& m_db;
    std::unique_ptr<Translations> m_language;
    std::optional<Statement> m_textRows, m_mailRows, m_newsRows, m_memoryRows, m_branchRows;
    std::map<std::string, bool> m_hasTable;
    std::map<std::string, std::set<std::string>> m_nodes;  // by table and app
};

}  // namespace DataBank
