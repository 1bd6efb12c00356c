#include "story/AppCallbackModule.h"

#include "host/Log.h"
#include "story/AppExecutionModule.h"

void AppCallbackModule::Awake() { Instance = this; }

void AppCallbackModule::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AppCallbackModule::Execute(const std::shared_ptr<AppCallback>& appCallback) {
    if (!appCallback) {
        host::Log::Error("AppCallbackModule: no callback to run");
        return;
    }
    // The caller's pointer may live in a node that a listener lets go of; keep the callback alive.
    const std::shared_ptr<AppCallback> callback = appCallback;
    if (callback->AppExecution) {
        if (AppExecutionModule::Instance)
            AppExecutionModule::Instance->Execute(callback->AppExecution);
        else
            host::Log::Error("AppCallbackModule: no AppExecutionModule to start node \"" +
                             callback->AppExecution->AppExe_Id + "\"");
    }
    callback->CallbackFuntion.Invoke(callback->CallbackFuntion.Args());
}
