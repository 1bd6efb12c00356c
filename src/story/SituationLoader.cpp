#include "story/SituationLoader.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "database/LocalDb.h"
#include "database/MailEntity.h"
#include "database/NewsEntity.h"
#include "database/SituationRows.h"
#include "database/TableNames.h"
#include "database/TextEntity.h"
#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "shell/Money.h"
#include "shell/NumberText.h"
#include "story/Profile.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

using DataBank::ParseFloat;
using DataBank::ParseInt;
using DataBank::Split;

namespace {

// A node's bank amount to the cent. One that is not a number or lies beyond $10,000,000 either
// way is refused here, with one line, and the node goes on without a bank change.
Money::Cents BankAmount(const std::string& app, const std::string& id, const std::string& text) {
    try {
        // Less than a cent is rounding noise in the content, not bank activity.
        if (std::fabs(DataBank::ParseNumber(text)) < 0.01) return 0;
        return Money::Parse(text);
    } catch (const std::exception& e) {
        host::Log::Error(app + " " + id + " has a bank amount that cannot be taken (" + e.what() +
                         "); the node goes on without it");
        return 0;
    }
}

// A path ends at an empty entry or one that begins with "End"; only exactly "End" ends the situation.
bool EndsPath(const std::string& entry) { return entry.rfind("End", 0) == 0 || entry.empty(); }

// One read row taken apart by column; a column the row lacks reads as empty text.
class RowReader {
public:
    explicit RowReader(std::vector<std::string>& row) : m_row(row) {}
    // Moves the text out instead of copying it, so take a column once: the row's own string has no
    // dependable value afterwards.
    std::string Take(size_t column) {
        return column < m_row.size() ? std::move(m_row[column]) : std::string();
    }

private:
    std::vector<std::string>& m_row;
};

DataBank::TextEntity TextRow(RowReader read) {
    using C = DataBank::TextEntity;
    DataBank::TextEntity row;
    row._rowId = read.Take(C::RowId);
    row._id = read.Take(C::Id);
    row._IsPlayer = read.Take(C::IsPlayer);
    row._Speaker = read.Take(C::Speaker);
    row._Content = read.Take(C::Content);
    row._Next = read.Take(C::Next);
    row._BankImpact = read.Take(C::BankImpact);
    row._BankSummary = read.Take(C::BankSummary);
    row._TeamMember = read.Take(C::TeamMember);
    row._TeamValue = read.Take(C::TeamValue);
    row._TeamMessage = read.Take(C::TeamMessage);
    return row;
}

DataBank::MailEntity MailRow(RowReader read) {
    using C = DataBank::MailEntity;
    DataBank::MailEntity row;
    row._id = read.Take(C::Id);
    row._sitID = read.Take(C::SitId);
    row._isPlayer = read.Take(C::IsPlayer);
    row._speaker = read.Take(C::Speaker);
    row._subject = read.Take(C::Subject);
    row._content = read.Take(C::Content);
    row._option = read.Take(C::Option);
    row._next = read.Take(C::Next);
    row._bankImpact = read.Take(C::BankImpact);
    row._bankSummary = read.Take(C::BankSummary);
    row._teamMember = read.Take(C::TeamMember);
    row._teamValue = read.Take(C::TeamValue);
    row._teamMessage = read.Take(C::TeamMessage);
    return row;
}

// The show order is the history's; a content row's is not read.
DataBank::NewsEntity NewsRow(RowReader read) {
    using C = DataBank::NewsEntity;
    DataBank::NewsEntity row;
    row._Id = read.Take(C::Id);
    row._title = read.Take(C::Title);
    row._content = read.Take(C::Content);
    row._icon = read.Take(C::Icon);
    row._bankImpact = read.Take(C::BankImpact);
    row._bankSummary = read.Take(C::BankSummary);
    return row;
}

}  // namespace

std::shared_ptr<AppExecution> SituationLoader::Load(const std::string& app, const std::string& id) {
    m_rows.Begin();
    struct End {
        DataBank::SituationRows& rows;
        ~End() { rows.End(); }
    } end{m_rows};
    return Node(app, id);
}

std::shared_ptr<AppExecution> SituationLoader::Node(const std::string& app, const std::string& id) {
    // Replies that rejoin reach a node on several paths: it is read and built once and shared,
    // which keeps loading linear in the nodes instead of the paths. Nodes do not change once
    // built and one playthrough passes each at most once, so sharing is not visible in play.
    m_looped = false;
    auto [built, fresh] = m_built.try_emplace(app + '\n' + id);
    if (!fresh) {
        if (built->second.done) return built->second.node;
        // A follow-up that leads back to a node still being built would play for ever: that way
        // ends the situation instead.
        host::Log::Error("Situation " + std::to_string(m_situationID) + " loops back to " + app + " " + id +
                         "; that way ends the situation");
        m_looped = true;
        return nullptr;
    }
    std::shared_ptr<AppExecution> node;
    if (app == "Text")
        node = LoadText(id);
    else if (app == "Mail")
        node = LoadMail(id);
    else if (app == "News")
        node = LoadNews(id);
    else
        host::Log::Error("Situation " + std::to_string(m_situationID) + " has no content table \"" + app +
                         "\"");
    built->second = {node, true};
    return node;
}

// A listener refused with invalid_argument is logged and dropped, and the rest of the node still
// loads.
void SituationLoader::AddListener(AppCallback& cb, AppCallbackEvent::Listener listener, std::any arg) {
    try {
        cb.CallbackFuntion.AddListener(std::move(listener), std::move(arg));
    } catch (const std::invalid_argument&) {
        host::Log::Error("ArgumentException");
    }
}

// Makes the listener at the first call and hands out the same one afterwards, without calling make
// again. A slot must therefore belong to one kind of listener.
const AppCallbackEvent::Listener& SituationLoader::Once(
    std::optional<AppCallbackEvent::Listener>& slot,
    const std::function<AppCallbackEvent::Listener()>& make) {
    if (!slot) slot = make();
    return *slot;
}

void SituationLoader::AddChangeListeners(AppCallback& cb, const std::shared_ptr<AppExecution>& node,
                                         const NodeChanges& changes) {
    // Progress bookkeeping is optional; the bank and circle apps are loaded before any situation.
    if (StateLoadingModule* progress = host::Find<StateLoadingModule>())
        AddListener(cb,
                    Once(m_progressListener, [progress] { return progress->FinishCurrentStateListener(); }),
                    StateLoadingModule::FinishArg(node));
    if (changes.bank) AddBankChange(cb, node->AppExe_Id, changes.bankAmount, changes.bankSummary);
    if (changes.circle) {
        if (Profile* profile = host::Find<Profile>())
            AddListener(cb, Once(m_teamListener, [profile] { return profile->addTeamActivityListener(); }),
                        Profile::CircleArg{changes.member, changes.message, changes.value});
        else
            host::Log::Error("No Profile: the circle change of " + node->AppExe_Id + " is dropped");
    }
}

void SituationLoader::AddBankChange(AppCallback& cb, const std::string& id, Money::Cents amount,
                                    const std::string& summary) {
    if (Profile* profile = host::Find<Profile>())
        AddListener(cb, Once(m_bankListener, [profile] { return profile->addBankActivityListener(); }),
                    Profile::BankArg{Money::Text(amount), summary});
    else
        host::Log::Error("No Profile: the bank change of " + id + " is dropped");
}

void SituationLoader::AddSituationEnd(AppCallback& cb) {
    SituationModule* situations = host::Find<SituationModule>();
    if (!situations) {
        host::Log::Error("No SituationModule: situation " + std::to_string(m_situationID) + " cannot end");
        return;
    }
    // Not guarded: a repeated end listener is a fault in the loader itself, not in the content.
    cb.CallbackFuntion.AddListener(
        Once(m_endListener, [situations] { return situations->SituationOnFinishListener(); }),
        SituationModule::FinishArg{std::to_string(m_situationID), std::to_string(m_clusterID)});
}

void SituationLoader::LogInfo(std::string_view a, std::string_view b, std::string_view c) {
    m_line.assign(a).append(b).append(c);
    host::Log::Info(m_line);
}

std::vector<SituationLoader::Row> SituationLoader::ReadRows(const std::string& table, const std::string& id) {
    LogInfo(DataBank::LocalDb::QuillomarTag, "Getting Location: ", id);
    return m_rows.Rows(table, id);
}

std::shared_ptr<AppExecution> SituationLoader::LoadText(const std::string& id) {
    auto node = std::make_shared<TextMsgObj>();
    for (Row& r : ReadRows("Text", id)) {
        DataBank::TextEntity row = TextRow(RowReader(r));
        node->message = Split(row._Content, '\n');
        std::vector<std::string> entries = Split(row._Next, ',');
        node->AppExe_Id = row._id;
        node->speaker = row._Speaker;
        node->nextText.assign(entries.size(), nullptr);
        node->nextmessage.assign(entries.size(), std::string());
        node->playerTalking = row._IsPlayer == "True";
        node->bankImpact = BankAmount("Text", row._id, row._BankImpact);
        node->relationshipImpacted = row._TeamMember;
        node->relationshipImpact = ParseFloat(row._TeamValue);
        node->ExecutingApp = Utility::Text;
        node->Cluster_Id = m_clusterID;
        node->Situation_Id = m_situationID;
        const bool circle = !row._TeamMessage.empty();
        if (circle) node->relationshipImpacted = m_db.getTeamMemberNameFromIndex(ParseInt(row._TeamMember));
        const NodeChanges changes{node->bankImpact != 0,      node->bankImpact, row._BankSummary, circle,
                                  node->relationshipImpacted, row._TeamMessage, row._TeamValue};

        for (size_t i = 0; i < entries.size(); ++i) {
            auto cb = std::make_shared<AppCallback>();
            AddChangeListeners(*cb, node, changes);
            LogInfo("Next Debug Before: ", entries[i]);
            const bool branches = AddMemory(*cb, "Text", row._id, m_situationID, i, entries[i]);
            if (EndsPath(entries[i])) {
                // An ending first is the node's only way on; anywhere else it ends its own slot.
                node->nextText[i] = cb;
                if (entries[i] == "End" && !branches) AddSituationEnd(*cb);
                if (i == 0) return node;
                continue;
            }
            cb->AppExecution = branches ? cb->fallback->AppExecution : Node("Text", entries[i]);
            node->nextText[i] = cb;
            if (!cb->AppExecution && !branches && m_looped) {
                AddSituationEnd(*cb);
                continue;
            }
            auto* next = dynamic_cast<TextMsgObj*>(cb->AppExecution.get());
            if (!next || next->message.empty())
                throw std::runtime_error("Text " + row._id + " leads to a missing text: " + entries[i]);
            node->nextmessage[i] = next->message[0];
            // The node ID, not the reply's text: the log must not give away replies not chosen.
            LogInfo("Returned Value: ", entries[i]);
        }
    }
    return node;
}

std::shared_ptr<AppExecution> SituationLoader::LoadMail(const std::string& id) {
    auto node = std::make_shared<EmailExecutionObj>();
    for (Row& r : ReadRows("Mail", id)) {
        DataBank::MailEntity row = MailRow(RowReader(r));
        std::vector<std::string> entries = Split(row._next, ',');
        node->AppExe_Id = row._id;
        node->WithWho = row._speaker;
        node->IsPlayerTalking = row._isPlayer == "True";
        node->Subject = row._subject;
        node->Content = row._content;
        node->NextEmail.assign(entries.size(), std::string());
        node->NextEmailCallback.assign(entries.size(), nullptr);
        node->OptionDescription = Split(row._option, ',');
        node->ExecutingApp = Utility::Mail;
        node->Cluster_Id = m_clusterID;
        node->Situation_Id = m_situationID;
        const bool circle = !row._teamMessage.empty();
        if (circle) row._teamMember = m_db.getTeamMemberNameFromIndex(ParseInt(row._teamMember));
        const Money::Cents amount = BankAmount("Mail", row._id, row._bankImpact);
        const NodeChanges changes{amount != 0,     amount,           row._bankSummary, circle,
                                  row._teamMember, row._teamMessage, row._teamValue};

        for (size_t i = 0; i < entries.size(); ++i) {
            auto cb = std::make_shared<AppCallback>();
            AddChangeListeners(*cb, node, changes);
            const bool branches = AddMemory(*cb, "Mail", row._id, m_situationID, i, entries[i]);
            if (EndsPath(entries[i])) {
                // An ending first is the node's only way on; anywhere else it ends its own slot.
                node->NextEmailCallback[i] = cb;
                if (entries[i] == "End" && !branches) AddSituationEnd(*cb);
                if (i == 0) return node;
                continue;
            }
            cb->AppExecution = branches ? cb->fallback->AppExecution : Node("Mail", entries[i]);
            node->NextEmailCallback[i] = cb;
            if (!cb->AppExecution && !branches && m_looped) {
                AddSituationEnd(*cb);
                continue;
            }
            // A missing row gives an empty e-mail, so its content is simply empty.
            if (auto* next = dynamic_cast<EmailExecutionObj*>(cb->AppExecution.get()))
                node->NextEmail[i] = next->Content;
        }
    }
    return node;
}

std::shared_ptr<AppExecution> SituationLoader::LoadNews(const std::string& id) {
    auto node = std::make_shared<NewsExec>();
    for (Row& r : ReadRows("News", id)) {
        DataBank::NewsEntity row = NewsRow(RowReader(r));
        node->AppExe_Id = row._Id;
        node->title = row._title;
        node->description = row._content;
        node->iconPath = row._icon;
        node->ExecutingApp = Utility::News;
        node->Cluster_Id = m_clusterID;
        node->Situation_Id = m_situationID;

        auto cb = std::make_shared<AppCallback>();
        // A news item always ends its situation, so the end comes before the bank change here.
        try {
            if (StateLoadingModule* progress = host::Find<StateLoadingModule>())
                cb->CallbackFuntion.AddListener(progress->FinishCurrentStateListener(),
                                                StateLoadingModule::FinishArg(node));
            AddSituationEnd(*cb);
        } catch (const std::invalid_argument&) {
            // Refused like any repeated listener; the item still shows.
        }
        node->appCallback = cb;
        // A news item has no way on, only effects.
        AddMemory(*cb, "News", row._Id, m_situationID, 0, "");
        cb->alternatives.clear();
        cb->fallback.reset();
        if (const Money::Cents amount = BankAmount("News", row._Id, row._bankImpact))
            AddBankChange(*cb, row._Id, amount, row._bankSummary);
    }
    return node;
}

// Gives a callback with the end listener for "End", one with a node for an ID, and a bare one for
// an empty entry or a text like "End2". The node is null when the ID loops back.
std::shared_ptr<AppCallback> SituationLoader::WayOn(const std::string& app, const std::string& next) {
    auto cb = std::make_shared<AppCallback>();
    if (next == "End")
        AddSituationEnd(*cb);
    else if (!EndsPath(next))
        cb->AppExecution = Node(app, next);
    return cb;
}

void SituationLoader::ReadEffects(AppCallback& cb, const std::string& app, const std::string& nodeId) {
    for (DataBank::SituationRows::Effect& effect : m_rows.Effects(app, nodeId)) {
        if (effect.op != "set" && effect.op != "add") {
            host::Log::Error(app + " " + nodeId + " has an effect \"" + effect.op +
                             "\" that is neither set nor add");
            continue;
        }
        cb.memory.effects.push_back({effect.op == "add", std::move(effect.name), effect.value});
    }
}

bool SituationLoader::AddMemory(AppCallback& cb, const std::string& app, const std::string& nodeId,
                                int situationId, size_t position, const std::string& next) {
    if (const std::set<std::string>* withEffects = m_rows.NodesWith("Memory", app)) {
        cb.memory = {nodeId, situationId, {}};
        if (withEffects->count(nodeId)) ReadEffects(cb, app, nodeId);
    }
    const std::set<std::string>* branching = m_rows.NodesWith("Branch", app);
    if (!branching || !branching->count(nodeId)) return false;
    const std::vector<std::pair<std::string, std::string>> found =
        m_rows.Branches(app, nodeId, int64_t(position));
    if (found.empty()) return false;
    for (const auto& [condition, target] : found) {
        std::shared_ptr<AppCallback> way = WayOn(app, target);
        if (target != "End" && (!way->AppExecution || way->AppExecution->AppExe_Id.empty())) {
            // The author's fault, not the player's: that alternative is never taken.
            host::Log::Error(app + " " + nodeId + " has an alternative to a missing node: " + target);
            continue;
        }
        cb.alternatives.push_back({condition, std::move(way)});
    }
    cb.fallback = WayOn(app, next);
    return true;
}
