#pragma once
#include <optional>
#include <string>
#include <vector>

#include "database/ProfileEntity.h"

namespace DataBank {

// A game played from a story pack: its working database is made from the pack's rows and
// remembers which pack it came from, so that Continue can tell when that pack is gone or changed.
namespace PackGame {

// Where a saved game came from: the pack's file and the content hash it had then.
struct Origin {
    std::string path;
    std::string contentHash;
    std::string title;
};

// Every table of a story, as a new game copies it from its source; the counters last.
const std::vector<std::string>& StoryTables();

// Writes the working database `working` for a new game of `pack`: a copy of the pack's bytes is
// checked again (they are the ones used, whatever happens to the file meanwhile), its story
// tables are copied into a fresh database beside `working`, and that replaces `working` in one
// rename. Throws with the reason when the pack does not open; `working` is then untouched.
void CreateWorkingDatabase(const std::string& working, const std::string& pack);

// The pack the saved game at `working` was made from; none for a game of the shipped lives.
std::optional<Origin> StoredOrigin(const std::string& working);

// The live preview of a story folder. Snapshot writes the working database as it is now into
// `target` (replaced). RefreshStory gives the working database the story rows of `pack` while it
// keeps what was played: the history, the marks, which clusters and situations are done, and the
// saved nodes that the new story still has. Both throw with the reason; a failed refresh leaves
// the working database as it was.
void Snapshot(const std::string& working, const std::string& target);
void RefreshStory(const std::string& working, const std::string& pack);

// A pack's lives as the start page lists them, with each one's starting balance (InitialBank).
struct Life {
    ProfileEntity profile;
    std::string initialBank;
};
// Read from a pack that OpenStoryPack accepted; empty when it cannot be read after all.
std::vector<Life> ReadLives(const std::string& pack);

}  // namespace PackGame
}  // namespace DataBank
