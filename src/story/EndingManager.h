#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"

// Ends the playthrough once no cluster is left.
class EndingManager : public host::SingleInstance<EndingManager> {
public:
    static constexpr float kHelpPerMember = 0.55f;
    static constexpr const char* kHelpSummary = "Help from your circle: each member chipped in";

    void EndPlaythrough();

    // The ending's own words: the life's lines for that ending whose condition holds, chosen at
    // the first ending and kept in the saved game.
    static std::vector<std::string> Epilogue(bool good);
    // The bank and the settings app sit above the story; the program wires these. PayToBank is
    // false when there is no bank to pay into; Ended hears whether the ending is good.
    static inline std::function<bool(float amount, const std::string& summary)> PayToBank;
    static inline std::function<void(bool good)> Ended;
};
