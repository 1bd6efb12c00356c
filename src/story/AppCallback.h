#pragma once
#include <memory>
#include <string>
#include <vector>

#include "story/AppCallbackEvent.h"
#include "story/AppExecution.h"
#include "story/StoryMemory.h"

// One follow-up of a node: the node to start next (none where the path ends) and the event whose
// listeners carry out the side effects of taking this path.
class AppCallback {
public:
    AppCallback() = default;
    AppCallback(const AppCallback&) = delete;
    AppCallback& operator=(const AppCallback&) = delete;

    std::shared_ptr<::AppExecution> AppExecution;
    AppCallbackEvent CallbackFuntion;  // created with the callback, never none

    // The finished node's effects on the marks, applied before the way on starts.
    NodeMemory memory;

    // A way on that depends on the story so far: the first alternative whose condition holds is
    // followed, else `fallback` (the node's own Next). With these set, the event carries only the
    // finished node's own changes, and AppExecution is the fallback's node, for what the apps show.
    struct Alternative {
        std::string condition;
        std::shared_ptr<AppCallback> next;
    };
    std::vector<Alternative> alternatives;
    std::shared_ptr<AppCallback> fallback;
};
