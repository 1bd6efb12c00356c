#pragma once
#include <string>
#include <vector>

#include "host/Component.h"

// Ends the playthrough once no cluster is left.
class EndingManager : public host::Component {
public:
    static inline EndingManager* Instance = nullptr;

    static constexpr float kHelpPerMember = 0.55f;
    static constexpr const char* kHelpSummary = "You get help from your circle";

    void EndPlaythrough();

    // The ending's own words: the life's lines for that ending whose condition holds, chosen at
    // the first ending and kept in the saved game.
    static std::vector<std::string> Epilogue(bool good);

protected:
    void Awake() override;
    void OnDestroy() override;
};
