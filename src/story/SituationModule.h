#pragma once
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "story/AppCallbackEvent.h"

// Receives the end of a situation from the story graph and tells the scheduler.
class SituationModule : public host::SingleInstance<SituationModule> {
public:
    // The argument of the SituationOnFinish listener: {situation id, cluster id}, both decimal.
    using FinishArg = std::vector<std::string>;
    static constexpr const char* kSituationOnFinish = "SituationOnFinish";

    void SituationOnFinish(const EventData& args);
    // The listener the loader attaches to every path that ends a situation (argument: FinishArg).
    AppCallbackEvent::Listener SituationOnFinishListener();
};
