#include "story/AppCallbackModule.h"

#include <deque>

#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "story/AppExecutionModule.h"
#include "story/StoryMemory.h"

namespace {

int s_running = 0;  // callbacks being executed, nested ones included
std::deque<std::function<void()>> s_whenDone;

std::string WayName(const std::shared_ptr<AppCallback>& way) {
    return way && way->AppExecution ? way->AppExecution->AppExe_Id : "End";
}

std::shared_ptr<AppCallback> Chosen(const AppCallback& callback) {
    // Named by the node, the way it falls back to and the alternative's place, so each question
    // a story asks has its own draws.
    const std::string node = std::to_string(callback.memory.situationId) + ":" + callback.memory.nodeId +
                             ":" + WayName(callback.fallback) + ":";
    for (size_t k = 0; k < callback.alternatives.size(); ++k) {
        const AppCallback::Alternative& alternative = callback.alternatives[k];
        if (StoryMemory::Holds(alternative.condition,
                               "way:" + node + std::to_string(k) + ":" + WayName(alternative.next)))
            return alternative.next;
    }
    return callback.fallback;
}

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

std::shared_ptr<AppExecution> AppCallbackModule::Execute(const std::shared_ptr<AppCallback>& appCallback) {
    if (!appCallback) {
        host::Log::Error("AppCallbackModule: no callback to run");
        return nullptr;
    }
    // The caller's pointer may live in a node that a listener lets go of; keep the callback alive.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::shared_ptr<AppCallback> callback = appCallback;
    // The next node's entry, the finished node's bank, circle and done flags, and an ending that
    // follows from them: one step, durable together.
    DataBank::StoryStep step;
    std::shared_ptr<AppExecution> started = callback->AppExecution;
    ++s_running;
    try {
        StoryMemory::Apply(callback->memory);
        if (callback->fallback) {
            // The node's own changes land first, so the way on is chosen on the story as it now is.
            callback->CallbackFuntion.Invoke(callback->CallbackFuntion.Args());
            started = Execute(Chosen(*callback));
        } else if (callback->AppExecution) {
            if (AppExecutionModule* nodes = host::Find<AppExecutionModule>())
                nodes->Execute(callback->AppExecution);
            else
                host::Log::Error("AppCallbackModule: no AppExecutionModule to start node \"" +
                                 callback->AppExecution->AppExe_Id + "\"");
        }
        if (!callback->fallback) callback->CallbackFuntion.Invoke(callback->CallbackFuntion.Args());
    } catch (...) {
        --s_running;
        RunWhenDone();
        throw;
    }
    --s_running;
    RunWhenDone();
    step.Commit();
    return started;
}
