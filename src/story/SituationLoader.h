#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "database/SituationRows.h"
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
        : m_db(db), m_rows(db), m_clusterID(clusterID), m_situationID(situationID) {}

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
    void ReadEffects(AppCallback& cb, const std::string& app, const std::string& nodeId);

    // The rows of content table `table` whose ID is `id`, every column as text: the query and
    // log line of LocalDb::getDataByString.
    using Row = std::vector<std::string>;
    std::vector<Row> ReadRows(const std::string& table, const std::string& id);
    // The loader's information lines, put together in one buffer kept for the whole situation.
    void LogInfo(std::string_view a, std::string_view b, std::string_view c = {});

    DataBank::LocalDb& m_db;
    DataBank::SituationRows m_rows;
    int m_clusterID;
    int m_situationID;
    // Made once per situation and copied to each callback: cheaper than making each anew.
    static const AppCallbackEvent::Listener& Once(std::optional<AppCallbackEvent::Listener>& slot,
                                                  const std::function<AppCallbackEvent::Listener()>& make);

    std::optional<AppCallbackEvent::Listener> m_progressListener, m_bankListener, m_teamListener,
        m_endListener;
    // By app and id; not done while the node's follow-ups are read.
    struct Built {
        std::shared_ptr<AppExecution> node;
        bool done = false;
    };
    std::map<std::string, Built> m_built;
    std::string m_line;     // LogInfo's buffer
    bool m_looped = false;  // the node last asked for leads back into one still being built
};
