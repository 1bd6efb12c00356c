#pragma once
#include <optional>
#include <string>
#include <vector>

namespace DataBank {

// The money and the circle as the working database holds them: what the story decides on. The
// bank and circle screens keep caches of their own; these read the rows themselves, on the open
// story step's connection when there is one, so a change is seen the moment it is written.
namespace Ledger {

// The balance stored with the newest bank history row; none before the first change.
std::optional<std::string> LatestBalance();

struct CircleRow {
    std::string member;
    std::string value;  // as stored: > 0 joins, < 0 leaves
};
// Every circle history row, oldest first.
std::vector<CircleRow> CircleRows();

}  // namespace Ledger
}  // namespace DataBank
