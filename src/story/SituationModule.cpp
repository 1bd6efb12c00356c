/*
 * Handles the event that ends a situation: the ids arrive as decimal strings, the situation is
 * marked finished, a transcript line is written, and only then is the scheduler told.
 */
#include "story/SituationModule.h"

#include <stdexcept>

#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "shell/Transcript.h"
#include "story/ClusterModule.h"
#include "story/DbBehaviourModule.h"

void SituationModule::SituationOnFinish(const EventData& args) {
    std::optional<FinishArg> arg = args.GetEventData<FinishArg>(this, kSituationOnFinish);
    if (!arg || arg->size() < 2)
        throw std::invalid_argument("SituationOnFinish needs {situation id, cluster id}");
    const int id = DataBank::ParseInt((*arg)[0]);
    const int clusterId = DataBank::ParseInt((*arg)[1]);
    // Without a DbBehaviourModule the mark is lost but logged, and the steps below still run; a
    // missing ClusterModule is passed over without a log line.
    if (DbBehaviourModule* db = host::Find<DbBehaviourModule>())
        db->MarkSitFinish(id);
    else
        host::Log::Error("SituationModule: no DbBehaviourModule to mark situation " + std::to_string(id) +
                         " done");
    Transcript::Write("situation_done", {{"id", id}});
    if (ClusterModule* clusters = host::Find<ClusterModule>()) clusters->FinishedSituation(id, clusterId);
}

AppCallbackEvent::Listener SituationModule::SituationOnFinishListener() {
    return AppCallbackEvent::Make(this, kSituationOnFinish, &SituationModule::SituationOnFinish);
}
