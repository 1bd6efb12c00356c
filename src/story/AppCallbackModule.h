#pragma once
#include <functional>
#include <memory>

#include "host/Component.h"
#include "host/Instance.h"
#include "story/AppCallback.h"

// Runs a follow-up: the finished node's effects on the marks first, then its next node, then its
// listeners in order. A follow-up with alternatives runs its listeners (the finished node's own
// changes) before it chooses the way on and runs that.
class AppCallbackModule : public host::SingleInstance<AppCallbackModule> {
public:
    // The node the way taken started; none where that way ends.
    std::shared_ptr<AppExecution> Execute(const std::shared_ptr<AppCallback>& appCallback);

    // Runs fn once the callback now running has run all its listeners, or at once when none is
    // running. A news item ends its situation before its bank change is applied; the ending waits
    // this way so that the last change still counts.
    static void WhenCallbackDone(std::function<void()> fn);
};
