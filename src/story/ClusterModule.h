#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Routine.h"
#include "story/Initializable.h"

class SituationModule;

// The scheduler: plays the profile's clusters in order and, inside a cluster, one open situation
// after another with a pause between them.
class ClusterModule : public host::SingleInstance<ClusterModule>, public Initializable {
public:
    // Seconds of game time between the end of a situation and the start of the next one of the
    // same cluster. The play scene's layout sets it.
    int maxInTimeRange = 0;

    void Init() override;
    // Takes the profile's cluster list (finished ones included); none is ignored.
    void SetUnfinishedClusterIds(std::optional<std::vector<int>> clusterIds);
    void FinishedSituation(int situationId, int clusterId);
    void FinishedCluster(int clusterId);

    ::SituationModule* SituationModule() const;

    const std::vector<int>& clusterToExecute() const { return m_clusterToExecute; }
    const std::vector<int>& situationToExecute() const { return m_situationToExecute; }
    const std::vector<int>& situationInProgress() const { return m_situationInProgress; }

    // Told when a situation starts afresh (not when a saved node resumes it); the live preview
    // keeps the game as it was then.
    static inline std::function<void(int situationId)> OnSituationStart;

    host::Routine wait4SceneInit();
    host::Routine assignSituation(int clusterId);

private:
    // Loads situation s of cluster c (from `appExeId`, or its first node) and starts it.
    void StartSituation(int clusterId, int situationId, const std::string& appExeId);
    // A situation whose condition does not hold is finished unplayed and its cluster goes on.
    bool SkipSituation(int clusterId, int situationId);

    std::vector<int> m_clusterToExecute;
    std::vector<int> m_situationToExecute;
    std::vector<int> m_situationInProgress;
};
