#include "story/StateLoadingModule.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Storage.h"

std::string StateLoadingModule::FilePath() { return host::Storage::DataPath() + "/StateLoading.json"; }

std::string StateLoadingModule::BrokenFilePath() { return FilePath() + ".broken"; }

void StateLoadingModule::Init() {
    loadData();
    m_stateLoaded = true;
}

void StateLoadingModule::loadData() {
    const std::string path = FilePath();
    m_written.clear();
    if (m_startFromBegin) {
        if (host::Storage::Exists(path)) host::Storage::Delete(path);
        m_serialzedObject = StateLoadingObject{};
        return;
    }
    std::optional<StateLoadingObject> fromFile;
    if (host::Storage::Exists(path)) {
        try {
            std::string text = host::Storage::ReadAllText(path);
            fromFile = StateLoadingObject::FromJson(text);
            m_written = std::move(text);
        } catch (const std::exception& e) {
            // A damaged file must not stop the game; keep it for whoever wants to look at it.
            host::Storage::Rename(path, BrokenFilePath());
            host::Log::Error("StateLoading.json could not be read (" + std::string(e.what()) +
                             "); set aside as StateLoading.json.broken");
        }
    }
    // The working database is the truth once it holds the list; the file only mirrors it.
    if (auto stored = DataBank::StoryRecord::LoadProgress()) {
        StateLoadingObject record;
        for (const auto& e : *stored) record.AppExeIdList.emplace_back(e.AppExeId, e.SitId, e.ClusterId);
        m_serialzedObject = std::move(record);
        if (!fromFile || !(fromFile->AppExeIdList == m_serialzedObject->AppExeIdList)) WriteFile();
        return;
    }
    m_serialzedObject = fromFile ? std::move(*fromFile) : StateLoadingObject{};
}

void StateLoadingModule::WriteFile() {
    if (!m_serialzedObject) return;
    std::string text = m_serialzedObject->ToJson();
    if (text == m_written && host::Storage::Exists(FilePath())) return;
    try {
        // The working database holds the list durably and the file is rebuilt from it at start-up,
        // so the file needs no flush of its own.
        host::Storage::ReplaceAllText(FilePath(), text);
        m_written = std::move(text);
    } catch (const std::exception& e) {
        // The working database holds the list; the file catches up at the next write or start.
        static int failures = 0;
        if (failures++ == 0) host::Log::Error(std::string("StateLoading.json not written: ") + e.what());
    }
}

void StateLoadingModule::saveData() {
    if (!m_serialzedObject) throw std::logic_error("StateLoadingModule: progress written before Init");
    DataBank::StoryStep step;
    std::vector<DataBank::StoryRecord::Entry> entries;
    for (const auto& e : m_serialzedObject->AppExeIdList)
        entries.push_back({e.AppExeId, e.SitId, e.ClusterId});
    DataBank::StoryRecord::SaveProgress(entries);
    DataBank::StoryStep::AfterCommit([] {
        if (StateLoadingModule* progress = host::Find<StateLoadingModule>()) progress->WriteFile();
    });
    step.Commit();
}

std::vector<StateLoadingModule::SerializedAppExe> StateLoadingModule::GetUnFinishedAppExeIds() const {
    if (!m_serialzedObject) return {};
    return m_serialzedObject->AppExeIdList;
}

void StateLoadingModule::RegisterToCurrentState(const AppExecution& appExe) {
    // Before Init the saved file is not loaded yet; writing now would wipe it.
    if (!m_serialzedObject) throw std::logic_error("StateLoadingModule: node registered before Init");
    m_serialzedObject->AddAppExe(appExe.AppExe_Id, appExe.Situation_Id, appExe.Cluster_Id);
    saveData();
}

void StateLoadingModule::FinishCurrentState(const EventData& args) {
    if (!m_serialzedObject) throw std::logic_error("StateLoadingModule: node finished before Init");
    std::optional<FinishArg> arg = args.GetEventData<FinishArg>(this, kFinishCurrentState);
    std::shared_ptr<AppExecution> node = arg ? arg->lock() : nullptr;
    const std::string id = node ? node->AppExe_Id : arg ? arg->appExeId : std::string();
    if (!node && id.empty()) {
        host::Log::Error("StateLoadingModule: FinishCurrentState without its node");
        return;
    }
    DataBank::StoryStep step;
    m_serialzedObject->RemoveAppExe(id);
    // Recorded with the node's other changes: a resume never finishes it twice.
    DataBank::StoryRecord::MarkFinished(id, node ? node->Situation_Id : arg->sitId);
    saveData();
    step.Commit();
}

void StateLoadingModule::ForgetAppExe(const std::string& appExeId) {
    if (!m_serialzedObject) throw std::logic_error("StateLoadingModule: progress changed before Init");
    m_serialzedObject->RemoveAppExe(appExeId);
    saveData();
}

AppCallbackEvent::Listener StateLoadingModule::FinishCurrentStateListener() {
    return AppCallbackEvent::Make(this, kFinishCurrentState, &StateLoadingModule::FinishCurrentState);
}
