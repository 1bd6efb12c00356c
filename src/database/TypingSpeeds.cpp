/*
 * Loads one profile's contact typing speeds through a short-lived read-only connection, and turns
 * a missing file, a missing table or an SQLite error into a shorter or empty list instead of an
 * exception.
 */
#include "database/TypingSpeeds.h"

#include "database/Sqlite.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace DataBank {

std::vector<TypingSpeedRow> ReadTypingSpeeds(const std::string& path, int profileId) {
    std::vector<TypingSpeedRow> rows;
    if (!host::Storage::Exists(path)) return rows;
    try {
        // The assets of an installed game are read-only; nothing may be written beside them.
        Connection db(path, Connection::Mode::Immutable);
        Statement exists = db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.Bind(1, std::string("TypingSpeed"));
        // Checked first so that a database without the table gives an information message;
        // preparing the query below would otherwise fail and be logged as an error.
        if (!exists.Step() || exists.Int(0) == 0) {
            host::Log::Info("No typing speeds in " + path + ": contacts type at the player's speed");
            return rows;
        }
        Statement read =
            db.Prepare("SELECT Speaker, WordsPerMinute FROM TypingSpeed WHERE ProfileID = ? ORDER BY rowid");
        read.Bind(1, int64_t(profileId));
        while (read.Step()) rows.push_back({read.Text(0), int(read.Int(1))});
    } catch (const SqliteError& e) {
        // Rows read before the failure stay in the list: an error on the third step still returns
        // the first two.
        host::Log::Error(std::string("Typing speeds not read: ") + e.what());
    }
    return rows;
}

}  // namespace DataBank
