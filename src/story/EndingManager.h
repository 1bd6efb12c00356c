#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "shell/Money.h"

// Ends the playthrough once no cluster is left.
class EndingManager : public host::SingleInstance<EndingManager> {
public:
    static constexpr Money::Cents kHelpPerMember = 55;
    static constexpr const char* kHelpSummary = "You get help from your circle";

    void EndPlaythrough();

    // The ending's own words: the life's lines for that ending whose condition holds, chosen at
    // the first ending and kept in the saved game.
    static std::vector<std::string> Epilogue(bool good);
    // The settings app sits above the story; the program wires this. It hears whether the
    // ending is good.
    static inline std::function<void(bool good)> Ended;
};
