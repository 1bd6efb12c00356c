#pragma once
#include <memory>

#include "story/AppCallbackEvent.h"
#include "story/AppExecution.h"

// One follow-up of a node: the node to start next (none where the path ends) and the event whose
// listeners carry out the side effects of taking this path.
class AppCallback {
public:
    AppCallback() = default;
    AppCallback(const AppCallback&) = delete;
    AppCallback& operator=(const AppCallback&) = delete;

    std::shared_ptr<::AppExecution> AppExecution;
    AppCallbackEvent CallbackFuntion;  // created with the callback, never none
};
