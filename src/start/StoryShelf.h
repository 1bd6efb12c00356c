#pragma once
#include <optional>
#include <string>
#include <vector>

#include "database/PackGame.h"
#include "database/StoryPack.h"

// A story pack the start page offers beside the shipped lives, as another book of up to six.
struct StoryBook {
    std::string path;
    database::PackOpening opening;
    std::vector<DataBank::PackGame::Life> lives;  // empty when the pack did not open

    // "This story could not be opened: …" for a pack that did not open; "" for one that did.
    std::string Refusal() const;
    const DataBank::PackGame::Life* FindLife(int id) const;
};

// Where story packs come from: `*.keelstone` in the data folder's stories/, and one named on the
// command line (--story), which comes first.
namespace StoryShelf {

// The --story file; "" without one.
inline std::string storyFile;

std::string StoriesFolder();  // <data dir>/stories
// Every pack found, each opened and checked: the --story one first, then the folder's by name.
std::vector<StoryBook> FindPacks();
StoryBook OpenBook(const std::string& path);
// The line for a refused pack.
std::string RefusalLine(const std::string& reason);

// Why the saved game cannot go on because of its pack ("" when it can, or is not a pack's): the
// pack is gone from where it was, or it is not the story the game was begun with.
std::string StoredPackProblem();
// The saved game's pack; none for a game of the shipped lives.
std::optional<DataBank::PackGame::Origin> StoredPack();

}  // namespace StoryShelf
