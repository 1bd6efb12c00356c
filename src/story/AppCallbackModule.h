#pragma once
#include <memory>

#include "host/Component.h"
#include "story/AppCallback.h"

// Runs a follow-up: its next node is started first, then its listeners run in order.
class AppCallbackModule : public host::Component {
public:
    static inline AppCallbackModule* Instance = nullptr;

    void Execute(const std::shared_ptr<AppCallback>& appCallback);

protected:
    void Awake() override;
    void OnDestroy() override;
};
