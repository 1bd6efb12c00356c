#pragma once
#include <optional>
#include <string>

// Which lives the player has already seen to their end, and how each ended, kept in the
// preferences so that a new game, which wipes the working database, does not forget them.
namespace FinishedLives {

void Record(int profileId, bool goodEnding);
// How the life ended the last time it did: true good, false bad; none when it never ended.
std::optional<bool> Ending(int profileId);
// What the chooser adds after a finished life's name.
std::string Mark(bool goodEnding);

}  // namespace FinishedLives
