#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace DataBank {

// The story's own bookkeeping in the working database, written inside the running story step:
// the unfinished nodes, the finished ones, and a few playthrough values ("Profile", "Ended").
namespace StoryRecord {

struct Entry {
    std::string AppExeId;
    int SitId = 0;
    int ClusterId = 0;
};

// Replaces the stored unfinished-node list. Without a working database nothing is written.
void SaveProgress(const std::vector<Entry>& entries);
// The stored list; none when this database never stored one (a game saved before it did).
std::optional<std::vector<Entry>> LoadProgress();

void MarkFinished(const std::string& appExeId, int sitId);
bool IsFinished(const std::string& appExeId, int sitId);

void SetValue(const std::string& key, int value);
std::optional<int> GetValue(const std::string& key);

}  // namespace StoryRecord
}  // namespace DataBank
