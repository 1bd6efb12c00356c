#pragma once
#include <optional>
#include <string>
#include <vector>

namespace DataBank {

// The story memory in the working database: the marks' history, the situations' conditions, the
// endings' words and the words an ending chose. A database without these tables reads as one
// whose story remembers nothing.
namespace MemoryRecord {

// A mark's current value: its last MemoryHistory row, 0 when it has none.
long long Mark(const std::string& name);
// Appends the mark's new value, inside the running story step.
void WriteMark(int sitId, const std::string& name, long long value);

// The situation's condition; none when it has no row or the text is empty.
std::optional<std::string> SituationCondition(int sitId);

struct EpilogueLine {
    std::string condition;  // empty: always holds
    std::string text;
};
// The profile's lines for one ending, in Seq order.
std::vector<EpilogueLine> Epilogue(int profileId, bool good);
// Whether the profile has any ending words at all.
bool HasEpilogue(int profileId);

// The lines an ending chose, kept so a later start shows the same words; none before an ending
// chose them.
void SaveChosenEpilogue(const std::vector<std::string>& lines);
std::optional<std::vector<std::string>> ChosenEpilogue();

}  // namespace MemoryRecord
}  // namespace DataBank
