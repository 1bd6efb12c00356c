/*
 * Builds, refreshes and inspects a working database whose rows come from a story pack. Creating
 * and refreshing both write the pack's bytes to a copy beside the working file, check that copy
 * with OpenStoryPack and hand it to NewGameCopy::Copy with a list of tables. The PackOrigin table
 * links the steps: creation fills it, a refresh updates its hash and StoredOrigin reads it back.
 * Local connections are closed before Copy runs, because it opens its own on the same file.
 */
#include "database/PackGame.h"

#include <exception>
#include <stdexcept>

#include "database/NewGameCopy.h"
#include "database/SchemaSql.h"
#include "database/Sqlite.h"
#include "database/StoryPack.h"
#include "database/StoryStep.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank::PackGame {

// Takes the 13 names of NewGameCopy::Tables(), drops the last, adds the 5 memory tables and 4
// more, then puts sqlite_sequence back, which gives 22. The pop_back() relies on sqlite_sequence
// being last in that list. It must end this one too: inserting rows into an AUTOINCREMENT table
// moves its counter, so counters copied earlier could change again.
const std::vector<std::string>& StoryTables() {
    static const std::vector<std::string> tables = [] {
        std::vector<std::string> all = NewGameCopy::Tables();
        all.pop_back();  // sqlite_sequence, added again last
        for (const std::string& t : NewGameCopy::MemoryTables()) all.push_back(t);
        for (const char* t : {"TypingSpeed", "NewsShownRank", "ClusterTime", "SituationTime"})
            all.push_back(t);
        all.push_back("sqlite_sequence");
        return all;
    }();
    return tables;
}

void CreateWorkingDatabase(const std::string& working, const std::string& pack) {
    const std::string copy = working + ".pack", fresh = working + ".new";
    auto cleanUp = [&] {
        host::Storage::Delete(copy);
        host::Storage::Delete(fresh);
        RemoveSideFiles(fresh);
    };
    try {
        host::Storage::WriteAllBytes(copy, host::Storage::ReadAllBytes(pack));
        const database::PackOpening opening = database::OpenStoryPack(copy);
        if (!opening.ok) throw std::runtime_error(opening.reason);
        // A file left by an earlier attempt would be opened with its old contents, and CREATE
        // TABLE PackOrigin would fail on it.
        host::Storage::Delete(fresh);
        RemoveSideFiles(fresh);
        {
            // The block closes this connection before Copy opens the file and before the rename
            // moves it.
            Connection db(fresh);
            db.Exec(kSchemaSql);
            db.Exec("CREATE TABLE PackOrigin (Key TEXT PRIMARY KEY, Value TEXT NOT NULL)");
            Statement put = db.Prepare("INSERT INTO PackOrigin (Key, Value) VALUES (?, ?)");
            for (const auto& [key, value] : {std::pair<const char*, std::string>{"path", pack},
                                             {"content_hash", opening.manifest.contentHash},
                                             {"title", opening.manifest.title}}) {
                put.Bind(1, key).Bind(2, value).Run();
                // SQLite refuses new bindings on a statement that has been stepped and not reset.
                put.Reset();
            }
        }
        // PackOrigin is not in the list, so the copy leaves its rows alone. newGame is false
        // because a fresh file has no old game to clear and the list already names the memory
        // tables.
        NewGameCopy::Copy(fresh, copy, StoryTables(), false);
        StoryStep::ReleaseConnection();
        // A journal or log of the old database must not lie beside the new file, where SQLite
        // would look at it as belonging to that file. It goes only now, when the replacement is
        // complete.
        RemoveSideFiles(working);
        if (!host::Storage::Rename(fresh, working)) throw std::runtime_error("could not write " + working);
        host::Storage::Delete(copy);
    } catch (...) {
        cleanUp();
        throw;
    }
}

void Snapshot(const std::string& working, const std::string& target) {
    host::Storage::Delete(target);
    RemoveSideFiles(target);
    Connection db(working);
    // VACUUM INTO reads through the connection, so it includes commits that still sit in a
    // write-ahead log, which a plain file copy would miss. It refuses a target that already has
    // contents, hence the deletion first.
    db.Prepare("VACUUM INTO ?").Bind(1, target).Run();
}

// Swaps the story tables in one Copy, then repairs what that overwrote in a second transaction.
// IsDone lives in the Cluster and Situation rows themselves, so the done ids are read before the
// copy and written back after it. History tables, MemoryHistory, NewsShownRank and sqlite_sequence
// are left out of the list and so keep the game's contents.
void RefreshStory(const std::string& working, const std::string& pack) {
    // What a story says, as against what a game did with it.
    static const std::vector<std::string> kStory = {
        "Profile", "Cluster",  "Situation",          "Text",        "Mail",
        "News",    "Team",     "TypingSpeed",        "Memory",      "Branch",
        "Version", "Epilogue", "SituationCondition", "ClusterTime", "SituationTime"};
    const std::string copy = working + ".pack";
    // Declared before the copy is written, so the file is deleted on a normal return and on every
    // exception from here on.
    struct Gone {
        std::string path;
        ~Gone() { host::Storage::Delete(path); }
    } gone{copy};
    host::Storage::WriteAllBytes(copy, host::Storage::ReadAllBytes(pack));
    const database::PackOpening opening = database::OpenStoryPack(copy);
    if (!opening.ok) throw std::runtime_error(opening.reason);
    // What is done survives the new rows. The preview restarts from its snapshot each time, so a
    // refresh that fails half-way is never played on.
    std::vector<int64_t> done[2];
    {
        Connection db(working);
        for (int i = 0; i < 2; ++i) {
            Statement rows = db.Prepare(i == 0 ? "SELECT ID FROM Cluster WHERE IsDone = 'True'"
                                               : "SELECT ID FROM Situation WHERE IsDone = 'True'");
            while (rows.Step()) done[i].push_back(rows.Int(0));
        }
    }
    NewGameCopy::Copy(working, copy, kStory, false);
    Connection db(working);
    db.Exec("BEGIN");
    for (int i = 0; i < 2; ++i) {
        Statement mark = db.Prepare(i == 0 ? "UPDATE Cluster SET IsDone = 'True' WHERE ID = ?"
                                           : "UPDATE Situation SET IsDone = 'True' WHERE ID = ?");
        // An id that the new story dropped matches no row and is forgotten: with 3 and 7 done and
        // only 3 still present, only 3 is marked.
        for (int64_t id : done[i]) {
            mark.Bind(1, id).Run();
            mark.Reset();
        }
    }
    // A saved node the story no longer has cannot resume; its situation starts afresh.
    bool progress = false;
    {
        // The table may be absent, and a DELETE naming it would then fail to prepare.
        Statement saved =
            db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'StoryProgress'");
        progress = saved.Step() && saved.Int(0) > 0;
    }
    if (progress)
        db.Exec(
            "DELETE FROM StoryProgress WHERE AppExeId NOT IN (SELECT ID FROM Text UNION SELECT ID FROM Mail "
            "UNION SELECT CAST(ID AS TEXT) FROM News)");
    // Sharing the transaction with the marks means the new hash is never committed without them.
    db.Prepare("UPDATE PackOrigin SET Value = ? WHERE Key = 'content_hash'")
        .Bind(1, opening.manifest.contentHash)
        .Run();
    db.Exec("COMMIT");
}

// Gives nothing in three cases: no file, no PackOrigin table, or a read that throws, which is also
// logged. A key without a row leaves its field empty.
std::optional<Origin> StoredOrigin(const std::string& working) {
    if (!host::Storage::Exists(working)) return std::nullopt;
    try {
        // Read as it lies on disk: a log beside it is looked at (and perhaps set aside) by the
        // checks of a saved game before anything replays it.
        Connection db(working, Connection::Mode::Immutable);
        Statement exists =
            db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'PackOrigin'");
        if (!exists.Step() || exists.Int(0) == 0) return std::nullopt;
        Origin origin;
        Statement rows = db.Prepare("SELECT Key, Value FROM PackOrigin");
        while (rows.Step()) {
            const std::string key = rows.Text(0);
            if (key == "path") origin.path = rows.Text(1);
            if (key == "content_hash") origin.contentHash = rows.Text(1);
            if (key == "title") origin.title = rows.Text(1);
        }
        return origin;
    } catch (const std::exception& e) {
        host::Log::Error(std::string("The saved game’s story pack could not be read: ") + e.what());
        return std::nullopt;
    }
}

std::vector<Life> ReadLives(const std::string& pack) {
    std::vector<Life> lives;
    try {
        Connection db(pack, Connection::Mode::Immutable);
        Statement rows = db.Prepare(
            "SELECT ID, Color, Age, Education, Family, Residence, Occupation, Struggles, Goal, Challenges, "
            "Name, InitialBank FROM Profile ORDER BY rowid");
        while (rows.Step()) {
            Life life;
            // Columns 0 to 10 of the query are stored under the DataField of the same number and
            // column 11 is InitialBank, so the SELECT order and the enum must change together.
            for (int i = 0; i <= ProfileEntity::Name; ++i) life.profile.SetField(i, rows.Text(i));
            life.initialBank = rows.Text(ProfileEntity::Name + 1);
            lives.push_back(std::move(life));
        }
    } catch (const std::exception& e) {
        host::Log::Error("The lives of " + pack + " could not be read: " + e.what());
        // A failure part of the way through gives no lives rather than a shortened list.
        lives.clear();
    }
    return lives;
}

}  // namespace DataBank::PackGame
