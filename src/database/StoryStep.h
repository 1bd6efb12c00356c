#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace DataBank {

class Connection;

using SqlValue = std::variant<int64_t, double, std::string>;

// One step of the story: everything a finished node changes in the working database (its history
// rows, bank and circle rows, done flags, the unfinished-node list, the ending) commits in one
// transaction, so a crash keeps all of it or none. Steps nest: an inner one joins the outer, and
// only the outermost commits. While a step is open every working-database connection the game
// asks for is the step's own, so reads inside the step see its writes.
//
// A step that cannot be committed (disk full, read-only folder) is not lost: its writes are kept,
// in order, and retried by RetryUnsaved until they land. Later steps queue behind it.
class StoryStep {
public:
    StoryStep();
    ~StoryStep();
    StoryStep(const StoryStep&) = delete;
    StoryStep& operator=(const StoryStep&) = delete;

    // Ends this step; the outermost one commits. Never throws: a failure is kept for a retry and
    // reported as storage trouble. Without Commit the outermost step rolls back (an error passed
    // through it) and the node stays unfinished, to be replayed at the next start.
    void Commit();

    static bool IsOpen();
    // The step's connection, or null when no step is open.
    static Connection* ActiveConnection();
    // Reads a table of the working database on the open step's connection (so the step's own
    // writes are seen), else on a connection of its own. False, without calling read, while the
    // database or the table does not exist yet.
    static bool ReadTable(const char* table, const std::function<void(Connection&)>& read);
    // Runs `write` inside a story step: the open one, or one of its own.
    static void Within(const std::function<void(Connection&)>& write);
    // Runs a write on `db`; inside a step it is also kept for a retry.
    static void Write(Connection& db, std::string_view sql, const std::vector<SqlValue>& values);
    // Runs once the outermost step has committed (at once when none is open).
    static void AfterCommit(std::function<void()> fn);

    // Writes of steps that could not be committed, oldest first.
    static bool HasUnsaved();
    // Tries to commit the kept writes; true when nothing is left unsaved.
    static bool RetryUnsaved();
    // Forgets kept writes (a new game, tests).
    static void DiscardUnsaved();
    // Closes the connection kept between steps (its database is about to be deleted or moved).
    static void ReleaseConnection();

    // How many outermost steps have ended: readers that cache what the story wrote compare it.
    static inline uint64_t endedSteps = 0;

    // Test hook: the next `n` commits fail as a full disk would.
    static inline int failCommitsForTest = 0;

    // The tables the step bookkeeping adds to a working database, created when missing.
    static void EnsureTables(Connection& db);
    // Those tables, and the chosen epilogue kept beside them: what a new game leaves behind.
    static const std::vector<std::string>& BookkeepingTables();

private:
    bool m_committed = false;
};

}  // namespace DataBank
