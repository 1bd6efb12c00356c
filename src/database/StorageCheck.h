#pragma once
#include <string>

namespace DataBank {

// Why the working database at `path` cannot be played ("" when it can): unreadable, damaged, or
// without the tables a game needs. A write-ahead log beside it that is not its own (another
// database's or another game's) is first set aside as "<name>-wal.foreign", never replayed.
std::string CheckWorkingDatabase(const std::string& path);

// Renames a damaged file (and its write-ahead log or journal) to "<name>.broken", replacing an
// older one; the file is kept for whoever wants to look at it, never deleted.
void SetAside(const std::string& path);

}  // namespace DataBank
