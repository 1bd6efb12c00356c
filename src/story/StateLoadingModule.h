#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "story/AppCallbackEvent.h"
#include "story/AppExecution.h"
#include "story/Initializable.h"

// Keeps the nodes that were started and not yet finished, and rewrites StateLoading.json after
// every change, so a restarted game resumes them.
class StateLoadingModule : public host::SingleInstance<StateLoadingModule>, public Initializable {
public:
    // The argument of the FinishCurrentState listener: the node whose callback is running. Held
    // weakly because the node owns that callback; a strong one would keep the graph alive forever.
    // Its id travels along: an app may have let the node go by the time its callback runs (the
    // messenger drops a finished node before it runs the chosen reply), and the entry must still go.
    struct FinishArg {
        FinishArg() = default;
        template <class Node>
        FinishArg(const std::shared_ptr<Node>& n)
            : node(n), appExeId(n ? n->AppExe_Id : std::string()), sitId(n ? n->Situation_Id : -1) {}
        std::shared_ptr<AppExecution> lock() const { return node.lock(); }
        std::weak_ptr<AppExecution> node;
        std::string appExeId;
        int sitId = -1;
    };
    static constexpr const char* kFinishCurrentState = "FinishCurrentState";

    class StateLoadingObject {
    public:
        struct SerializedAppExe {
            SerializedAppExe() = default;
            SerializedAppExe(std::string exeId, int sitId, int clusterId)
                : AppExeId(std::move(exeId)), SitId(sitId), ClusterId(clusterId) {}
            std::string AppExeId;
            int SitId = 0;
            int ClusterId = 0;
            bool operator==(const SerializedAppExe&) const = default;
        };

        std::vector<SerializedAppExe> AppExeIdList;

        // Appends unless an entry with that id is already listed.
        void AddAppExe(const std::string& appExeId, int sitId, int clusterId);
        void RemoveAppExe(const std::string& appExeId);

        // Compact JSON: {"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]}.
        std::string ToJson() const;
        // Missing keys keep their defaults, unknown keys are ignored; throws on text that is not
        // such an object.
        static StateLoadingObject FromJson(const std::string& text);
    };
    using SerializedAppExe = StateLoadingObject::SerializedAppExe;

    // Configured in the play scene: discard saved progress and the working database at every start.
    bool m_startFromBegin = false;

    bool StartFromBegin() const { return m_startFromBegin; }
    bool StateLoaded() const { return m_stateLoaded; }
    // None until Init ran.
    const std::optional<StateLoadingObject>& serialzedObject() const { return m_serialzedObject; }

    void Init() override;
    std::vector<SerializedAppExe> GetUnFinishedAppExeIds() const;
    void RegisterToCurrentState(const AppExecution& appExe);
    void FinishCurrentState(const EventData& args);
    // Drops a saved entry and rewrites the file (a resume that found a stale entry).
    void ForgetAppExe(const std::string& appExeId);
    // The listener the situation loader attaches to every callback (argument: FinishArg).
    AppCallbackEvent::Listener FinishCurrentStateListener();

    void loadData();
    // Stores the list in the working database within the running story step; StateLoading.json
    // follows once the step has committed.
    void saveData();

    static std::string FilePath();        // <data dir>/StateLoading.json
    static std::string BrokenFilePath();  // where an unreadable progress file is set aside

private:
    void WriteFile();

    bool m_stateLoaded = false;
    std::string m_written;  // the file's text as last written or read
    std::optional<StateLoadingObject> m_serialzedObject;
};
