#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/ui/Event.h"
#include "shell/Money.h"

// Ends the playthrough once no cluster is left.
class EndingManager : public host::SingleInstance<EndingManager> {
public:
    static constexpr Money::Cents kHelpPerMember = 55;
    static constexpr const char* kHelpSummary = "Help from your circle: each member chipped in";

    void EndPlaythrough();

    // The ending's own words: the life's lines for that ending whose condition holds, chosen at
    // the first ending and kept in the saved game.
    static std::vector<std::string> Epilogue(bool good);
    // Told once the ending is decided, whether it is good; the settings app joins while it exists.
    host::Event<bool> OnEnded;
};
