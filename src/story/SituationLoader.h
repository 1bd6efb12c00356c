#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "database/Sqlite.h"
#include "shell/Money.h"

#include "story/AppCallback.h"
#include "story/AppCallbackEvent.h"
#include "story/AppExecution.h"

namespace DataBank {
class LocalDb;
}

// Turns one situation's content rows into story nodes, depth first along every Next entry, one
// query per distinct node over the caller's open connection, all in one read transaction (a node
// reached again is shared). Each callback gets its listeners in the order the story relies on:
// progress, bank, circle, end of the situation (news: progress, end, bank).
class SituationLoader {
public:
    SituationLoader(DataBank::LocalDb& db, int clusterID, int situationID)
        : m_db(db), m_clusterID(clusterID), m_situationID(situationID) {}

    // Node `id` of content table `app` and everything after it. Only "Text", "Mail" and "News" are
    // content tables: any other app logs an error and gives none.
    std::shared_ptr<AppExecution> Load(const std::string& app, const std::string& id);

    // A repeated listener is refused by the event; that is logged and loading goes on.
    static void AddListener(AppCallback& cb, AppCallbackEvent::Listener listener, std::any arg);

private:
    std::shared_ptr<AppExecution> Node(const std::string& app, const std::string& id);
    std::shared_ptr<AppExecution> LoadText(const std::string& id);
    std::shared_ptr<AppExecution> LoadMail(const std::string& id);
    std::shared_ptr<AppExecution> LoadNews(const std::string& id);

    // What a text or e-mail node changes on each of its ways on: a bank entry, a circle entry.
    struct NodeChanges {
        bool bank = false;
        Money::Cents bankAmount = 0;
        std::string bankSummary;
        bool circle = false;
        std::string member, message, value;
    };
    // The listeners of one text or e-mail callback, up to the circle change.
    void AddChangeListeners(AppCallback& cb, const std::shared_ptr<AppExecution>& node,
                            const NodeChanges& changes);
    void AddBankChange(AppCallback& cb, const std::string& id, Money::Cents amount,
                       const std::string& summary);
    void AddSituationEnd(AppCallback& cb);

    // The story memory of one follow-up: the node's effects and the alternatives of its option
    // `position`, with each way on (the alternatives', then the node's own `next`) built as a
    // callback of its own. True when there are alternatives: `cb` then keeps only the node's own
    // changes, and its AppExecution is the fallback's node. A database without the tables has none.
    bool AddMemory(AppCallback& cb, const std::string& app, const std::string& nodeId, int situationId,
                   size_t position, const std::string& next);
    // A way on by itself: node `next` of table `app` and what follows it, or the end of the situation.
    std::shared_ptr<AppCallback> WayOn(const std::string& app, const std::string& next);
    bool HasTable(std::optional<bool>& slot, const char* table);
    // The nodes of `app` that `table` (Memory or Branch) has rows for, found with one scan per
    // situation, so only those nodes are queried; none when the database lacks the table.
    const std::set<std::string>* NodesWith(const char* table, std::optional<bool>& has,
                                           std::map<std::string, std::set<std::string>>& byApp,
                                           const std::string& app);
    void ReadEffects(AppCallback& cb, const std::string& app, const std::string& nodeId);

    // Every query is prepared once per situation and kept: preparing it again for every node or
    // callback cost more than running it. Each is read out and reset before anything after it
    // is built, so one statement serves the whole recursion.
    DataBank::Statement& Prepared(std::optional<DataBank::Statement>& slot, std::string_view sql);
    struct ResetAfter {
        explicit ResetAfter(DataBank::Statement& s) : statement(s) {}
        ResetAfter(const ResetAfter&) = delete;
        ResetAfter& operator=(const ResetAfter&) = delete;
        ~ResetAfter() { statement.Reset(); }
        DataBank::Statement& statement;
    };

    // The rows of content table `table` whose ID is `id`, every column as text: the query and
    // log line of LocalDb::getDataByString.
    using Row = std::vector<std::string>;
    std::vector<Row> ReadRows(const std::string& table, const std::string& id);
    // The loader's information lines, put together in one buffer kept for the whole situation.
    void LogInfo(std::string_view a, std::string_view b, std::string_view c = {});

    DataBank::LocalDb& m_db;
    int m_clusterID;
    int m_situationID;
    // Made once per situation and copied to each callback: cheaper than making each anew.
    static const AppCallbackEvent::Listener& Once(std::optional<AppCallbackEvent::Listener>& slot,
                                                  const std::function<AppCallbackEvent::Listener()>& make);

    std::optional<AppCallbackEvent::Listener> m_progressListener, m_bankListener, m_teamListener,
        m_endListener;
    std::optional<DataBank::Statement> m_textRows, m_mailRows, m_newsRows, m_memoryRows, m_branchRows;
    std::optional<bool> m_hasMemory, m_hasBranch;
    std::map<std::string, std::set<std::string>> m_memoryNodes, m_branchNodes;  // by app
    // By app and id; not done while the node's follow-ups are read.
    struct Built {
        std::shared_ptr<AppExecution> node;
        bool done = false;
    };
    std::map<std::string, Built> m_built;
    std::string m_line;     // LogInfo's buffer
    bool m_looped = false;  // the node last asked for leads back into one still being built
};
