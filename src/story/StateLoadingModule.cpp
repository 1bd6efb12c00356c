#include "story/StateLoadingModule.h"

#include <exception>
#include <stdexcept>

#include "host/Log.h"
#include "host/Storage.h"

void StateLoadingModule::Awake() { Instance = this; }

void StateLoadingModule::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string StateLoadingModule::FilePath() { return host::Storage::DataPath() + "/StateLoading.json"; }

std::string StateLoadingModule::BrokenFilePath() { return FilePath() + ".broken"; }

void StateLoadingModule::Init() {
    loadData();
    m_stateLoaded = true;
}

void StateLoadingModule::loadData() {
    const std::string path = FilePath();
    if (host::Storage::Exists(path)) {
        if (!m_startFromBegin) {
            try {
                m_serialzedObject = StateLoadingObject::FromJson(host::Storage::ReadAllText(path));
                return;
            } catch (const std::exception& e) {
                // A damaged file must not stop the game; keep it for whoever wants to look at it.
                host::Storage::Rename(path, BrokenFilePath());
                host::Log::Error("StateLoading.json could not be read (" + std::string(e.what()) +
                                 "); set aside as StateLoading.json.broken, starting without saved progress");
            }
        } else {
            host::Storage::Delete(path);
        }
    }
    m_serialzedObject = StateLoadingObject{};
}

void StateLoadingModule::saveData() {
    if (!m_serialzedObject) throw std::logic_error("StateLoadingModule: progress written before Init");
    host::Storage::WriteAllText(FilePath(), m_serialzedObject->ToJson());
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
    m_serialzedObject->RemoveAppExe(id);
    saveData();
}

void StateLoadingModule::ForgetAppExe(const std::string& appExeId) {
    if (!m_serialzedObject) throw std::logic_error("StateLoadingModule: progress changed before Init");
    m_serialzedObject->RemoveAppExe(appExeId);
    saveData();
}

AppCallbackEvent::Listener StateLoadingModule::FinishCurrentStateListener() {
    return AppCallbackEvent::Make(this, kFinishCurrentState, &StateLoadingModule::FinishCurrentState);
}
