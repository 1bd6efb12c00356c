#pragma once
#include <memory>

#include "host/Component.h"
#include "host/Instance.h"
#include "story/AppExecution.h"

// Starts a node: records it as unfinished, then hands it to its app's controller.
class AppExecutionModule : public host::SingleInstance<AppExecutionModule> {
public:
    // With no node, or no controller for its app, an error line is logged and the app gets
    // nothing; a recorded node stays recorded, so the next start of the game resumes it.
    void Execute(const std::shared_ptr<AppExecution>& appExe);
};
