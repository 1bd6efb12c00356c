#pragma once
#include <string>
#include <vector>

namespace DataBank {

// A new game over a working database that cannot be removed: its tables are reset from the
// profile copy instead, all at once or not at all.
namespace NewGameCopy {

// The tables reset, in order; the counters of sqlite_sequence last, so they come back as shipped.
const std::vector<std::string>& Tables();
// The story memory's tables, reset along with those where both databases have them.
const std::vector<std::string>& MemoryTables();

// Replaces whole tables of the database at `target` by those of `source`. Names come from the
// schema's fixed list; anything else is refused before SQL sees it. With `newGame` the story
// step's bookkeeping of the old game goes too, and the story memory is reset. A table the target
// lacks, or any failure, leaves every table as it was and throws.
void Copy(const std::string& target, const std::string& source, const std::vector<std::string>& tables,
          bool newGame);

}  // namespace NewGameCopy
}  // namespace DataBank
