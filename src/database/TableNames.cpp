/*
 * Checks table names against fixed lists before they go into SQL text. Each Require function asks
 * its Is counterpart and passes the answer to the shared Require, which returns the name or
 * throws, so the check can stand inside the expression that builds a statement.
 */
#include "database/TableNames.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace DataBank {

namespace {

constexpr std::array<std::string_view, 3> kContent = {"Text", "Mail", "News"};
constexpr std::array<std::string_view, 4> kHistory = {"TextHistory", "MailHistory", "BankHistory",
                                                      "TeamHistory"};
// The count must match the names: a larger one would leave empty views at the end, and "" would
// then pass as known.
constexpr std::array<std::string_view, 22> kKnown = {
    "BankHistory",   "Branch",         "Cluster",   "ClusterTime",        "Epilogue",
    "Mail",          "MailHistory",    "Memory",    "MemoryHistory",      "News",
    "NewsShownRank", "Profile",        "Situation", "SituationCondition", "SituationTime",
    "Team",          "TeamHistory",    "Text",      "TextHistory",        "TypingSpeed",
    "Version",       "sqlite_sequence"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view table) {
    // The comparison is exact, so "text" is refused although SQLite itself ignores case in table
    // names.
    return std::find(names.begin(), names.end(), table) != names.end();
}

const std::string& Require(bool ok, const std::string& table, const char* kind) {
    if (!ok) throw std::invalid_argument(std::string("not a ") + kind + " table: \"" + table + "\"");
    // This is the caller's own string, not a copy, so a temporary passed in must not be kept by
    // reference.
    return table;
}

}  // namespace

bool TableNames::IsContent(std::string_view table) { return Contains(kContent, table); }
bool TableNames::IsHistory(std::string_view table) { return Contains(kHistory, table); }
bool TableNames::IsKnown(std::string_view table) { return Contains(kKnown, table); }

const std::string& TableNames::RequireContent(const std::string& table) {
    return Require(IsContent(table), table, "content");
}
const std::string& TableNames::RequireHistory(const std::string& table) {
    return Require(IsHistory(table), table, "history");
}
const std::string& TableNames::RequireKnown(const std::string& table) {
    return Require(IsKnown(table), table, "known");
}

}  // namespace DataBank
