#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataBank {

// The notification shade's rows, kept in the working database so a Continue lists the banners of
// the story so far. Each push of a row writes a version of it; a row pushed for a conversation
// line counts as said only once that line's node has finished (the node replays after a restart
// and pushes it again).
namespace ShadeRecord {

struct Row {
    int64_t entry = 0;  // which shade row; a replaced banner writes a new version of its row
    std::string app, id, templateId;
    std::vector<std::string> lines;
    int64_t timeMs = 0;  // game time of the push
    // A later push replaced it in a node that had not finished: that node's replay replaces it again.
    bool replacedUnsaid = false;
};

// Writes a version of `row` inside the open story step (or one of its own). `textSpeaker` is the
// contact whose unfinished node pushed it, or empty when the push belongs to the step itself.
void Write(const Row& row, const std::string& textSpeaker);
// The latest version of every row that the saved story has reached, oldest row first; nothing for
// a save that never kept the shade. The versions it has not reached are forgotten: their nodes
// replay.
std::optional<std::vector<Row>> Resume();
// For a save that never kept the shade, what its history still tells: each contact's latest line
// and each e-mail thread's latest arrival, as their banners read, oldest first within an app.
std::vector<Row> FromHistory();

}  // namespace ShadeRecord
}  // namespace DataBank
