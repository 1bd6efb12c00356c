#include "story/AppCallbackModule.h"

#include <deque>

#include "database/StoryStep.h"
#include "host/Log.h"
#include "story/AppExecutionModule.h"

namespace {

int s_running = 0;  // callbacks being executed, nested ones included
std::deque<std::function<void()>> s_whenDone;

void RunWhenDone() {
    while (s_running == 0 && !s_whenDone.empty()) {
        std::function<void()> fn = std::move(s_whenDone.front());
        s_whenDone.pop_front();
        fn();
    }
}

}  // namespace

void AppCallbackModule::WhenCallbackDone(std::function<void()> fn) {
    s_whenDone.push_back(std::move(fn));
    RunWhenDone();
}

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
    // The next node's entry, the finished node's bank, circle and done flags, and an ending that
    // follows from them: one step, durable together.
    DataBank::StoryStep step;
    ++s_running;
    try {
        if (callback->AppExecution) {
            if (AppExecutionModule::Instance)
                AppExecutionModule::Instance->Execute(callback->AppExecution);
            else
                host::Log::Error("AppCallbackModule: no AppExecutionModule to start node \"" +
                                 callback->AppExecution->AppExe_Id + "\"");
        }
        callback->CallbackFuntion.Invoke(callback->CallbackFuntion.Args());
    } catch (...) {
        --s_running;
        RunWhenDone();
        throw;
    }
    --s_running;
    RunWhenDone();
    step.Commit();
}
