#include "story/ClusterModule.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "database/ClusterEntity.h"
#include "database/LocalDb.h"
#include "database/MemoryRecord.h"
#include "database/StorageTrouble.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "shell/Transcript.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"
#include "story/DbBehaviourModule.h"
#include "story/EndingManager.h"
#include "story/SceneReadiness.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"
#include "story/StoryMemory.h"

namespace {

DbBehaviourModule& Db() {
    DbBehaviourModule* db = host::Find<DbBehaviourModule>();
    if (!db) throw std::runtime_error("ClusterModule: no DbBehaviourModule");
    return *db;
}

void RemoveFirst(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

void EndPlaythrough() {
    // After the rest of the running callback: its bank change belongs before the ending.
    AppCallbackModule::WhenCallbackDone([] {
        if (EndingManager* ending = host::Find<EndingManager>())
            ending->EndPlaythrough();
        else
            host::Log::Error("ClusterModule: no EndingManager to end the playthrough");
    });
}

// Of several saved entries of one situation only the last can still be running: a path saves its
// next node before it removes the current one, so a later entry proves the earlier one finished.
std::vector<StateLoadingModule::SerializedAppExe> LatestPerSituation(
    const std::vector<StateLoadingModule::SerializedAppExe>& saved) {
    std::vector<StateLoadingModule::SerializedAppExe> kept;
    std::set<int> seen;
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        // A node recorded finished has had its changes applied; it is never started again.
        if (!seen.insert(it->SitId).second || DataBank::StoryRecord::IsFinished(it->AppExeId, it->SitId)) {
            if (StateLoadingModule* progress = host::Find<StateLoadingModule>())
                progress->ForgetAppExe(it->AppExeId);
            continue;
        }
        kept.insert(kept.begin(), *it);
    }
    return kept;
}

// The situation a cluster opens with (its SituationSocialImpact one); none without a readable row.
std::optional<int> OpeningSituation(int clusterId) {
    DataBank::LocalDb db("", false);
    std::optional<int> opening;
    {
        DataBank::RowReader rows = db.getSitByCluster(std::to_string(clusterId));
        if (rows.Read()) opening = DataBank::ParseInt(rows.Text(1));
    }
    db.close();
    return opening;
}

// Which open situation of the cluster plays next. The opening one goes first; after it the pick
// is drawn from the kept seed, the cluster and how many are left, and never from the shared
// source, so a game continued after any stop plays the order the uninterrupted one would have.
int NextSituation(int clusterId, const std::vector<int>& open) {
    if (open.size() == 1 || OpeningSituation(clusterId) == open[0]) return open[0];
    const int n = int(open.size());
    return open[StoryMemory::Draw("cluster:" + std::to_string(clusterId), n) % uint64_t(n)];
}

}  // namespace

::SituationModule* ClusterModule::SituationModule() const { return host::Find<::SituationModule>(); }

void ClusterModule::Init() { StartRoutine(wait4SceneInit()); }

void ClusterModule::SetUnfinishedClusterIds(std::optional<std::vector<int>> clusterIds) {
    if (clusterIds) m_clusterToExecute = std::move(*clusterIds);
}

host::Routine ClusterModule::wait4SceneInit() {
    while (!AppScenesLoaded()) co_await host::NextFrame();
    // Kept with the game from its first start, before any pick or chance is drawn from it.
    StoryMemory::ChanceSeed();

    std::vector<StateLoadingModule::SerializedAppExe> saved;
    if (StateLoadingModule* progress = host::Find<StateLoadingModule>())
        saved = progress->GetUnFinishedAppExeIds();
    if (!saved.empty()) saved = LatestPerSituation(saved);

    if (saved.empty()) {
        if (m_clusterToExecute.empty()) {
            EndPlaythrough();
            co_return;
        }
        const int c = m_clusterToExecute[0];
        m_situationToExecute = Db().RequestSituationFromCluster(c);
        if (!m_situationToExecute.empty())
            StartSituation(c, NextSituation(c, m_situationToExecute), "");
        else
            FinishedCluster(c);
        co_return;
    }

    m_situationToExecute = Db().RequestSituationFromCluster(saved[0].ClusterId);
    for (const auto& e : saved) {
        try {
            StartSituation(e.ClusterId, e.SitId, e.AppExeId);
        } catch (const std::exception& ex) {
            // Kept in the game, so the start page does not offer to continue into it again.
            DataBank::StoryRecord::SetValue("Unplayable", 1);
            DataBank::StorageTrouble::Report(DataBank::StorageTrouble::Kind::Unplayable,
                                             "the saved progress names \"" + e.AppExeId + "\" of situation " +
                                                 std::to_string(e.SitId) + ", which cannot be played (" +
                                                 ex.what() + ")");
        }
    }
}

void ClusterModule::FinishedSituation(int situationId, int clusterId) {
    m_situationToExecute = Db().RequestSituationFromCluster(clusterId);
    RemoveFirst(m_situationInProgress, situationId);
    // Another situation is still running (after a resume); only the last end moves on.
    if (!m_situationInProgress.empty()) return;
    if (!m_situationToExecute.empty())
        StartRoutine(assignSituation(clusterId));
    else
        FinishedCluster(clusterId);
}

host::Routine ClusterModule::assignSituation(int clusterId) {
    co_await host::Seconds(float(maxInTimeRange));
    if (m_situationToExecute.empty()) {
        // Nothing left to pick (another situation's end emptied the list meanwhile).
        if (std::find(m_clusterToExecute.begin(), m_clusterToExecute.end(), clusterId) !=
            m_clusterToExecute.end())
            FinishedCluster(clusterId);
        co_return;
    }
    StartSituation(clusterId, NextSituation(clusterId, m_situationToExecute), "");
}

void ClusterModule::FinishedCluster(int clusterId) {
    // A cluster with nothing open is skipped at once, and so is a chain of them.
    for (int id = clusterId;;) {
        RemoveFirst(m_clusterToExecute, id);
        {
            // A step of its own when no node's step is running (a cluster found finished at a
            // start), so storage that refuses it waits and retries as every other story write.
            DataBank::StoryStep step;
            Db().MarkClusterFinish(id);
            step.Commit();
        }
        Transcript::Write("cluster_done", {{"id", id}});
        if (m_clusterToExecute.empty()) {
            EndPlaythrough();
            return;
        }
        const int next = m_clusterToExecute[0];
        m_situationToExecute = Db().RequestSituationFromCluster(next);
        if (m_situationToExecute.empty()) {
            id = next;
            continue;
        }
        StartSituation(next, NextSituation(next, m_situationToExecute), "");
        return;
    }
}

bool ClusterModule::SkipSituation(int clusterId, int situationId) {
    const std::optional<std::string> condition = DataBank::MemoryRecord::SituationCondition(situationId);
    if (!condition || StoryMemory::Holds(*condition, "situation:" + std::to_string(situationId)))
        return false;
    host::Log::Info("Situation " + std::to_string(situationId) + " skipped: \"" + *condition +
                    "\" does not hold");
    Transcript::Write("situation_skipped", {{"id", situationId}, {"condition", *condition}});
    {
        DataBank::StoryStep step;
        Db().MarkSitFinish(situationId);
        step.Commit();
    }
    m_situationInProgress.push_back(situationId);
    FinishedSituation(situationId, clusterId);
    return true;
}

void ClusterModule::StartSituation(int clusterId, int situationId, const std::string& appExeId) {
    // A saved node resumes a situation that already started; only a fresh start asks its condition.
    if (appExeId.empty() && SkipSituation(clusterId, situationId)) return;
    if (appExeId.empty() && OnSituationStart) OnSituationStart(situationId);
    std::shared_ptr<AppExecution> node = Db().FetchSituation(clusterId, situationId, appExeId);
    if (!node || node->AppExe_Id.empty())
        throw std::runtime_error("situation " + std::to_string(situationId) + " has no node \"" + appExeId +
                                 "\"");
    if (AppExecutionModule* nodes = host::Find<AppExecutionModule>())
        nodes->Execute(node);
    else
        host::Log::Error("ClusterModule: no AppExecutionModule to start situation " +
                         std::to_string(situationId));
    // Counted even when its app could not take it: the node stays saved and resumes at the next start.
    m_situationInProgress.push_back(situationId);
}
