/*
 * Turns a situation's database rows into linked nodes the apps can run. Load picks a loader by
 * table name; the text and mail loaders make one callback per entry of a row's next list and call
 * Load again for it, so the tree below a node is built depth first before that node is returned.
 * News nodes have no successors. In text and mail callbacks the progress listener comes first,
 * then the bank and circle changes, then the situation's end where a path closes it.
 */
#include "database/SituationLoader.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "apps/bank/BankOperations.h"
#include "apps/circle/TeamOperations.h"
#include "database/LocalDb.h"
#include "database/MailEntity.h"
#include "database/NewsEntity.h"
#include "database/NumberText.h"
#include "database/TextEntity.h"
#include "database/TextParsing.h"
#include "host/Log.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

using DataBank::FormatFloat;
using DataBank::ParseFloat;
using DataBank::ParseInt;
using DataBank::Split;

namespace {

// Changes smaller than a cent are rounding noise in the content, not bank activity.
bool IsBankChange(float amount) { return std::fabs(amount) >= 0.01f; }

// A path ends at an empty entry or one that begins with "End"; only exactly "End" ends the situation.
bool EndsPath(const std::string& entry) { return entry.rfind("End", 0) == 0 || entry.empty(); }

}  // namespace

// The name must match exactly; an unknown one is logged and gives null. An id without a row is
// different: it gives a node whose fields were not filled from the database.
std::shared_ptr<AppExecution> SituationLoader::Load(const std::string& app, const std::string& id) {
    if (app == "Text") return LoadText(id);
    if (app == "Mail") return LoadMail(id);
    if (app == "News") return LoadNews(id);
    host::Log::Error("Situation " + std::to_string(m_situationID) + " has no content table \"" + app + "\"");
    return nullptr;
}

// A listener refused with invalid_argument is logged and dropped, so one repeated change in the
// content does not stop the rest of the situation from loading. Other exceptions pass through.
void SituationLoader::AddListener(AppCallback& cb, AppCallbackEvent::Listener listener, std::any arg) {
    try {
        cb.CallbackFuntion.AddListener(std::move(listener), std::move(arg));
    } catch (const std::invalid_argument&) {
        host::Log::Error("ArgumentException");
    }
}

// The bank and circle strings are used only when their flag is true. node->AppExe_Id must be set
// before the call, because the messages about dropped changes name the node by it.
void SituationLoader::AddChangeListeners(AppCallback& cb, const std::shared_ptr<AppExecution>& node,
                                         bool bank, const std::string& bankAmount,
                                         const std::string& bankSummary, bool circle,
                                         const std::string& member, const std::string& message,
                                         const std::string& value) {
    // Progress bookkeeping is optional; the bank and circle apps are loaded before any situation.
    if (StateLoadingModule* progress = StateLoadingModule::Instance)
        AddListener(cb, progress->FinishCurrentStateListener(), StateLoadingModule::FinishArg(node));
    if (bank) {
        if (BankOperations* ops = BankOperations::Instance)
            AddListener(cb, ops->addBankActivityListener(),
                        BankOperations::ActivityArg{bankAmount, bankSummary});
        else
            host::Log::Error("No BankOperations: the bank change of " + node->AppExe_Id + " is dropped");
    }
    if (circle) {
        if (TeamOperations* ops = TeamOperations::Instance)
            AddListener(cb, ops->addTeamActivityListener(),
                        TeamOperations::ActivityArg{member, message, value});
        else
            host::Log::Error("No TeamOperations: the circle change of " + node->AppExe_Id + " is dropped");
    }
}

// Without a SituationModule the callback simply lacks its end and loading goes on. An
// invalid_argument from AddListener leaves this method; of the callers here, LoadNews catches it.
void SituationLoader::AddSituationEnd(AppCallback& cb) const {
    SituationModule* situations = SituationModule::Instance;
    if (!situations) {
        host::Log::Error("No SituationModule: situation " + std::to_string(m_situationID) + " cannot end");
        return;
    }
    // Not guarded: a repeated end listener is a fault in the loader itself, not in the content.
    cb.CallbackFuntion.AddListener(
        situations->SituationOnFinishListener(),
        SituationModule::FinishArg{std::to_string(m_situationID), std::to_string(m_clusterID)});
}

// With no row for the id the node comes back without lines, which the calling level reports as a
// missing text. For _Next "12,15" texts 12 and 15 are loaded recursively, and nextText and
// nextmessage hold their callbacks and first lines at 0 and 1.
std::shared_ptr<AppExecution> SituationLoader::LoadText(const std::string& id) {
    DataBank::RowReader rows = m_db.getDataByString("Text", id);
    auto node = std::make_shared<TextMsgObj>();
    while (rows.Read()) {
        DataBank::TextEntity row(rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3), rows.Text(4),
                                 rows.Text(5), rows.Text(6), rows.Text(7), rows.Text(8), rows.Text(9),
                                 rows.Text(10));
        node->message = Split(row._Content, '\n');
        std::vector<std::string> entries = Split(row._Next, ',');
        node->AppExe_Id = row._id;
        node->speaker = row._Speaker;
        // Both lists get their full size first because the loop writes by index; a slot it does
        // not reach keeps a null callback.
        node->nextText.assign(entries.size(), nullptr);
        node->nextmessage.assign(entries.size(), std::string());
        node->playerTalking = row._IsPlayer == "True";
        node->bankImpact = ParseFloat(row._BankImpact);
        node->relationshipImpacted = row._TeamMember;
        node->relationshipImpact = ParseFloat(row._TeamValue);
        node->ExecutingApp = Utility::Text;
        node->Cluster_Id = m_clusterID;
        node->Situation_Id = m_situationID;
        const bool circle = !row._TeamMessage.empty();
        // The row gives the member as an index, while the listener is handed the name. Without a
        // team message the raw column stays and is not parsed.
        if (circle) node->relationshipImpacted = m_db.getTeamMemberNameFromIndex(ParseInt(row._TeamMember));
        // The sign does not matter: -12.5 counts because 12.5 >= 0.01, while 0.004 does not, and
        // then no bank listener is attached.
        const bool bank = IsBankChange(node->bankImpact);
        const std::string bankAmount = bank ? FormatFloat(node->bankImpact) : std::string();

        for (size_t i = 0; i < entries.size(); ++i) {
            auto cb = std::make_shared<AppCallback>();
            AddChangeListeners(*cb, node, bank, bankAmount, row._BankSummary, circle,
                               node->relationshipImpacted, row._TeamMessage, row._TeamValue);
            host::Log::Info("Next Debug Before: " + entries[i]);
            // With _Next "End" the only entry is at 0: its callback gets the change listeners,
            // then the situation's end, and the node returns without loading a successor.
            if (EndsPath(entries[i])) {
                node->nextText[0] = cb;
                if (entries[0] == "End") AddSituationEnd(*cb);
                return node;
            }
            // The recursion stops only where a path ends, so the content must not lead back to an
            // earlier text.
            cb->AppExecution = Load("Text", entries[i]);
            node->nextText[i] = cb;
            auto* next = dynamic_cast<TextMsgObj*>(cb->AppExecution.get());
            // nextmessage needs the first line of the next text, so a null node, another node type
            // or a text without lines stops the load before message[0] is read.
            if (!next || next->message.empty())
                throw std::runtime_error("Text " + row._id + " leads to a missing text: " + entries[i]);
            node->nextmessage[i] = next->message[0];
            host::Log::Info("Returned Value: " + node->nextmessage[i]);
        }
    }
    return node;
}

// Works like LoadText, but a successor without a row is tolerated and raises no exception. The
// bank amount goes to the listener as the row's own text; it is parsed only to decide whether it
// counts.
std::shared_ptr<AppExecution> SituationLoader::LoadMail(const std::string& id) {
    DataBank::RowReader rows = m_db.getDataByString("Mail", id);
    auto node = std::make_shared<EmailExecutionObj>();
    while (rows.Read()) {
        DataBank::MailEntity row(rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3), rows.Text(4),
                                 rows.Text(5), rows.Text(6), rows.Text(7), rows.Text(8), rows.Text(9),
                                 rows.Text(10), rows.Text(11), rows.Text(12));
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
        // Replaces the index in the local row, so the listeners added below get the name.
        if (circle) row._teamMember = m_db.getTeamMemberNameFromIndex(ParseInt(row._teamMember));
        const bool bank = IsBankChange(ParseFloat(row._bankImpact));

        for (size_t i = 0; i < entries.size(); ++i) {
            auto cb = std::make_shared<AppCallback>();
            AddChangeListeners(*cb, node, bank, row._bankImpact, row._bankSummary, circle, row._teamMember,
                               row._teamMessage, row._teamValue);
            if (EndsPath(entries[i])) {
                node->NextEmailCallback[0] = cb;
                if (entries[0] == "End") AddSituationEnd(*cb);
                return node;
            }
            cb->AppExecution = Load("Mail", entries[i]);
            node->NextEmailCallback[i] = cb;
            // A missing row gives an empty e-mail, so its content is simply empty.
            if (auto* next = dynamic_cast<EmailExecutionObj*>(cb->AppExecution.get()))
                node->NextEmail[i] = next->Content;
        }
    }
    return node;
}

// Builds a node with a single callback. If several rows share the id, each pass overwrites the
// fields and makes a new callback, so the last row counts.
std::shared_ptr<AppExecution> SituationLoader::LoadNews(const std::string& id) {
    DataBank::RowReader rows = m_db.getDataByString("News", id);
    auto node = std::make_shared<NewsExec>();
    while (rows.Read()) {
        DataBank::NewsEntity row(rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3), rows.Text(4),
                                 rows.Text(5), std::string());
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
            if (StateLoadingModule* progress = StateLoadingModule::Instance)
                cb->CallbackFuntion.AddListener(progress->FinishCurrentStateListener(),
                                                StateLoadingModule::FinishArg(node));
            AddSituationEnd(*cb);
        } catch (const std::invalid_argument&) {
            // Refused like any repeated listener; the item still shows.
        }
        // The node shares this callback, so the bank listener added next still reaches it.
        node->appCallback = cb;
        if (IsBankChange(ParseFloat(row._bankImpact))) {
            if (BankOperations* ops = BankOperations::Instance)
                AddListener(*cb, ops->addBankActivityListener(),
                            BankOperations::ActivityArg{row._bankImpact, row._bankSummary});
            else
                host::Log::Error("No BankOperations: the bank change of " + row._Id + " is dropped");
        }
    }
    return node;
}
