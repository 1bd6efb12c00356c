/*
 * Saves a story node as progress, writes its transcript line and only then calls the controller of
 * its app, all within one StoryStep that both paths after the null check commit.
 */
#include "story/AppExecutionModule.h"

#include <string>

#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "shell/AppController.h"
#include "shell/Transcript.h"
#include "story/StateLoadingModule.h"

void AppExecutionModule::Execute(const std::shared_ptr<AppExecution>& appExe) {
    if (!appExe) {
        host::Log::Error("AppExecutionModule: no node to start");
        return;
    }
    DataBank::StoryStep step;
    // Without a StateLoadingModule the node is still played, but no progress is recorded for it.
    if (StateLoadingModule* progress = host::Find<StateLoadingModule>())
        progress->RegisterToCurrentState(*appExe);
    Transcript::Write("node", {{"app", std::string(Utility::AppName(appExe->ExecutingApp))},
                               {"id", appExe->AppExe_Id},
                               {"situation", appExe->Situation_Id},
                               {"cluster", appExe->Cluster_Id}});
    AppController* controller = Utility::GetAppController(appExe->ExecutingApp);
    if (!controller) {
        host::Log::Error("AppExecutionModule: no app controller for " +
                         std::string(Utility::AppName(appExe->ExecutingApp)) + "; node \"" +
                         appExe->AppExe_Id + "\" stays saved and resumes at the next start");
        // Nothing was started, yet the step is committed so that the progress recorded above is
        // kept for the later resume.
        step.Commit();
        return;
    }
    controller->ExecuteAppExecution(appExe);
    step.Commit();
}
