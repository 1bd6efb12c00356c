#pragma once
#include <string>
#include <vector>

namespace DataBank {

// One contact's typing speed as the content database carries it.
struct TypingSpeedRow {
    std::string speaker;  // exactly as the profile's text nodes name the contact
    int wordsPerMinute = 0;
};

// The typing speeds of profile `profileId`'s contacts in the content database at `path`, in row
// order. None when the file is missing or was built before contacts had speeds (no TypingSpeed
// table): the game then plays at its own speeds.
std::vector<TypingSpeedRow> ReadTypingSpeeds(const std::string& path, int profileId);

}  // namespace DataBank
