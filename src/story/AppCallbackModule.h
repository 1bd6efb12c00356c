#pragma once
#include <functional>
#include <memory>

#include "host/Component.h"
#include "story/AppCallback.h"

// Runs a follow-up: its next node is started first, then its listeners run in order.
class AppCallbackModule : public host::Component {
public:
    static inline AppCallbackModule* Instance = nullptr;

    void Execute(const std::shared_ptr<AppCallback>& appCallback);

    // Runs fn once the callback now running has run all its listeners, or at once when none is
    // running. A news item ends its situation before its bank change is applied; the ending waits
    // this way so that the last change still counts.
    static void WhenCallbackDone(std::function<void()> fn);

protected:
    void Awake() override;
    void OnDestroy() override;
};
