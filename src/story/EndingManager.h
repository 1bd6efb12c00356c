#pragma once
#include "host/Component.h"

// Ends the playthrough once no cluster is left.
class EndingManager : public host::Component {
public:
    static inline EndingManager* Instance = nullptr;

    static constexpr float kHelpPerMember = 0.55f;
    static constexpr const char* kHelpSummary = "You get help from your circle";

    void EndPlaythrough();

protected:
    void Awake() override;
    void OnDestroy() override;
};
