/*
 * Opens a story pack, an SQLite file, and lets it through only when a fixed chain of checks has
 * passed. OpenStoryPack calls Open, which goes from cheap file checks to the schema, an integrity
 * check, the size limits and content hash, the manifest and the story's own rules. A check that
 * fails throws, and OpenStoryPack turns the exception into a one-line reason. HashTables serves
 * both Open and PackContentHash, so a pack's stored hash and the one computed here come from the
 * same walk. SetPackStoryRules must have run first, as Open refuses every pack without the rules.
 */
#include "database/StoryPack.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <system_error>

#include "database/ProfileEntity.h"
#include "database/SchemaSql.h"

namespace database {

// Expected() runs this SQL after the game's own schema to learn what a pack must look like, so a
// changed column here changes which packs are accepted.
const char* const kPackTablesSql =
    "CREATE TABLE PackManifest (Key TEXT PRIMARY KEY, Value TEXT NOT NULL);\n"
    "CREATE TABLE PackPicture (Name TEXT PRIMARY KEY, Data BLOB NOT NULL);\n";

namespace {

// SHA-256 (FIPS 180-4), enough to fingerprint a pack's content.
class Sha256 {
public:
    // Takes input in pieces of any size: bytes collect in m_block, and each time 64 are there they
    // are compressed and the block starts over. Two calls with "ab" and "c" give the same digest
    // as one with "abc", so callers must mark the borders between values themselves.
    void Add(const void* data, size_t size) {
        auto* p = static_cast<const uint8_t*>(data);
        m_length += size;
        while (size > 0) {
            size_t take = std::min(size, size_t(64) - m_used);
            std::memcpy(m_block.data() + m_used, p, take);
            m_used += take;
            p += take;
            size -= take;
            if (m_used == 64) {
                Compress();
                m_used = 0;
            }
        }
    }

    std::string HexDigest() {
        // Taken before the padding, because Add counts the padding bytes into m_length too.
        const uint64_t bits = m_length * 8;
        const uint8_t one = 0x80, zero = 0;
        // Padding is one 0x80 byte, then zeros until 8 bytes are left in a block. After "abc" that
        // is 3 + 1 + 52 = 56. With 60 bytes in the block, the 0x80 and three zeros complete it,
        // and 56 zeros open another.
        Add(&one, 1);
        while (m_used != 56) Add(&zero, 1);
        uint8_t length[8];
        // The bit count goes in with its highest byte first, as the standard asks. These 8 bytes
        // fill the block exactly, so the Add below runs the last Compress and m_state is final.
        for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (56 - 8 * i));
        Add(length, 8);
        static const char* const kHex = "0123456789abcdef";
        std::string out;
        // Eight words of eight hex digits, highest digit first, give 64 characters. The padding is
        // now part of the state, so the object cannot go on to hash more.
        for (uint32_t word : m_state)
            for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(word >> shift) & 15];
        return out;
    }

private:
    // n must be 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
    // value. The calls below use 2 to 25.
    static uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void Compress() {
        static constexpr uint32_t kRound[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        // The message schedule: the block's 16 words, read with the high byte first whatever the
        // machine's own order, are stretched to 64, each new word mixing four earlier ones.
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m_block[4 * i]) << 24 | uint32_t(m_block[4 * i + 1]) << 16 |
                   uint32_t(m_block[4 * i + 2]) << 8 | uint32_t(m_block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on a copy, since the old state is added back at the end.
        auto s = m_state;
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = s[7] + (Rotate(s[4], 6) ^ Rotate(s[4], 11) ^ Rotate(s[4], 25)) +
                          ((s[4] & s[5]) ^ (~s[4] & s[6])) + kRound[i] + w[i];
            uint32_t t2 = (Rotate(s[0], 2) ^ Rotate(s[0], 13) ^ Rotate(s[0], 22)) +
                          ((s[0] & s[1]) ^ (s[0] & s[2]) ^ (s[1] & s[2]));
            // Moves every word one place on, from the top down so that none is overwritten before
            // it is copied. t1 and t2 must be computed before this. Afterwards s[4] holds the old
            // s[3], which is why t1 is added to it, while s[0] is simply replaced.
            for (int k = 7; k > 0; --k) s[size_t(k)] = s[size_t(k - 1)];
            s[4] += t1;
            s[0] = t1 + t2;
        }
        for (size_t i = 0; i < 8; ++i) m_state[i] += s[i];
    }

    std::array<uint32_t, 8> m_state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> m_block{};
    // Bytes waiting in m_block, 0 to 63 between calls to Add.
    size_t m_used = 0;
    // All bytes added so far, not bits; HexDigest multiplies by 8.
    uint64_t m_length = 0;
};

// A refusal on its way out: its text is the one line the player reads.
struct Refused {
    // Refused does not derive from std::exception, so a handler for that type does not catch it;
    // OpenStoryPack has a handler of its own for it.
    std::string reason;
};

// Null until SetPackStoryRules is called; Open tests it before the call.
PackStoryRules g_storyRules = nullptr;

// One table's columns as the schema gives them: name, declared type, key position, hidden.
using Columns = std::vector<std::array<std::string, 4>>;

Columns ColumnsOf(sqlite3* db, const std::string& table) {
    Columns columns;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk, hidden FROM pragma_table_xinfo(?)", -1, &stmt,
                           nullptr) != SQLITE_OK)
        throw DataBank::SqliteError(sqlite3_errmsg(db));
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::array<std::string, 4> c;
        for (int i = 0; i < 4; ++i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            // A NULL becomes an empty string, so a column declared without a type compares as "".
            c[size_t(i)] = t ? reinterpret_cast<const char*>(t) : "";
        }
        columns.push_back(c);
    }
    sqlite3_finalize(stmt);
    return columns;
}

// sql is empty for the indexes SQLite makes itself, which have no statement stored.
struct SchemaObject {
    std::string type, sql;
};

std::map<std::string, SchemaObject> SchemaObjects(sqlite3* db) {
    std::map<std::string, SchemaObject> objects;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr) != SQLITE_OK)
        throw DataBank::SqliteError(sqlite3_errmsg(db));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        objects[text(1)] = {text(0), text(2)};
    }
    sqlite3_finalize(stmt);
    // Any end but SQLITE_DONE is an error: a list cut short by a damaged schema must not pass for
    // a complete one.
    if (rc != SQLITE_DONE) throw DataBank::SqliteError(sqlite3_errmsg(db));
    return objects;
}

// The schema every pack has: the shipped database's and the pack's own tables.
struct ExpectedSchema {
    std::map<std::string, SchemaObject> objects;
    // Tables only, sorted by name as a std::map is. HashTables walks this map, so its order is
    // part of the content hash, and adding a table to the schema changes the hash of every pack.
    std::map<std::string, Columns> columns;
};

const ExpectedSchema& Expected() {
    // Built once, on first use, by running the real SQL in a memory database, so the expected
    // columns and index texts are written just as SQLite itself reports them. The strings are
    // copies and outlive that database.
    static const ExpectedSchema schema = [] {
        DataBank::Connection db(":memory:");
        db.Exec(kSchemaSql);
        db.Exec(kPackTablesSql);
        ExpectedSchema s;
        s.objects = SchemaObjects(db.handle());
        for (const auto& [name, object] : s.objects)
            if (object.type == "table") s.columns[name] = ColumnsOf(db.handle(), name);
        return s;
    }();
    return schema;
}

// Compares in both directions: first each object found in the file must be one the game knows,
// then each table the game knows must be in the file with the same columns. An expected index that
// is absent is not refused, but one that is there must match.
void CheckSchema(sqlite3* db) {
    const ExpectedSchema& expected = Expected();
    auto found = SchemaObjects(db);
    for (const auto& [name, object] : found) {
        if (object.type == "trigger" || object.type == "view")
            throw Refused{"it holds a " + object.type + ", and a story pack may hold no code"};
        if (object.type != "table" && object.type != "index")
            throw Refused{"it holds something a story pack never has (" + object.type + ")"};
        // Reading a virtual table runs its module's code, so the stored statement is looked at,
        // because sqlite_schema gives its type as plain "table".
        if (object.type == "table" && object.sql.rfind("CREATE VIRTUAL", 0) == 0)
            throw Refused{"it holds a virtual table, and a story pack may hold no code"};
        // SQLite makes these names itself, so they are not looked up by name. The type tests above
        // still apply to them.
        if (name == "sqlite_sequence" || name.rfind("sqlite_autoindex_", 0) == 0) continue;
        auto it = expected.objects.find(name);
        if (it == expected.objects.end() || it->second.type != object.type)
            throw Refused{"it has a " + object.type + " “" + name + "” that a story pack never has"};
        // Compared as text, so even a change of spacing refuses the pack. An index can hold
        // expressions and a WHERE clause, which its name and type would not show.
        if (object.type == "index" && object.sql != it->second.sql)
            throw Refused{"its index “" + name + "” is not the one a story pack has"};
    }
    for (const auto& [name, columns] : expected.columns) {
        if (!found.count(name)) throw Refused{"it has no table “" + name + "”"};
        if (ColumnsOf(db, name) != columns)
            throw Refused{"its table “" + name + "” does not have the columns a story pack has"};
    }
}

// Lead bytes and the continuation bytes after them; no NUL, no stray or cut-off sequences.
bool ValidUtf8(const unsigned char* s, size_t n) {
    // Steps over one whole character at a time. For "é", the bytes C3 A9, C3 asks for one more
    // byte, A9 has the top bits 10, and i moves on by 2. C0 and C1 are refused as lead bytes
    // because they could only spell ASCII characters in two bytes, and F5 upwards would lie beyond
    // Unicode's range.
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t extra;
        if (c == 0) return false;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c < 0xE0)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if (c >= 0xF0 && c < 0xF5)
            extra = 3;
        else
            return false;
        // Written as a subtraction from n so that the reads below stay inside the text: with one
        // byte left and one more wanted, 1 <= 1 refuses.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// Every table in a fixed order, each value fed to the hash; with `limits`, every value is also
// held to a pack's limits as it goes by.
std::string HashTables(sqlite3* db, bool limits) {
    // The digest is the same with and without limits, since the flag adds tests but feeds nothing
    // to the hash. Open relies on this when it compares its result with a hash made by
    // PackContentHash.
    Sha256 hash;
    size_t pictureBytes = 0;
    for (const auto& [table, columns] : Expected().columns) {
        // The manifest holds the hash itself: it is only held to the limits.
        const bool hashed = table != "PackManifest";
        // Without limits there is nothing to do for the manifest.
        if (!hashed && !limits) continue;
        const bool pictures = table == "PackPicture";
        // The extra byte is the string's closing NUL, which ends the name. The name is hashed for
        // a table without rows too.
        if (hashed) hash.Add(table.data(), table.size() + 1);
        sqlite3_stmt* stmt = nullptr;
        // The name comes from the game's own schema, not from the pack, so it can be pasted in.
        // Without ORDER BY the row order would be SQLite's choice, and the hash needs a fixed one.
        // It also means each table must have a rowid.
        const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DataBank::SqliteError(sqlite3_errmsg(db));
        int rc;
        int64_t rows = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The 100000th row still passes and the next one refuses. Rows are counted only when
            // limits are on.
            if (limits && ++rows > PackLimits::kRowsPerTable) {
                // The statement is a bare pointer, so each way out by throw has to finalize it
                // first.
                sqlite3_finalize(stmt);
                throw Refused{"its table “" + table + "” has more than " +
                              std::to_string(PackLimits::kRowsPerTable) + " rows"};
            }
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                const int type = sqlite3_column_type(stmt, i);
                // The type goes in before the value, so the number 1 and the text "1" hash
                // differently, and NULL differs from an empty text. A NULL is its tag alone,
                // without a length.
                const uint8_t tag = uint8_t(type);
                if (hashed) hash.Add(&tag, 1);
                if (type == SQLITE_NULL) continue;
                std::string number;
                const void* data = nullptr;
                size_t size = 0;
                // Numbers are hashed as the text SQLite makes of them, copied into a string that
                // lives until the value has been added.
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                    const unsigned char* digits = sqlite3_column_text(stmt, i);
                    if (digits) number = reinterpret_cast<const char*>(digits);
                    data = number.data();
                    size = number.size();
                } else {
                    // The pointer is fetched before the size because fetching the text may convert
                    // the value, and column_bytes then counts the converted form. For an empty
                    // blob the pointer is null, so the hash step below tests the size first.
                    data = type == SQLITE_BLOB ? sqlite3_column_blob(stmt, i) : sqlite3_column_text(stmt, i);
                    size = size_t(sqlite3_column_bytes(stmt, i));
                }
                if (limits) {
                    // Column 1 of PackPicture is Data. It alone may hold a blob and has the larger
                    // limit; the picture's Name is held to the text rules.
                    const bool picture = pictures && i == 1;
                    const size_t most = picture ? PackLimits::kPictureBytes : PackLimits::kStringBytes;
                    std::string refusal;
                    if (size > most)
                        refusal = picture ? "a picture in it is larger than 4 MB"
                                          : "its table “" + table + "” holds a text longer than 64 KB";
                    else if (!picture && type == SQLITE_BLOB)
                        refusal = "its table “" + table + "” holds raw bytes where a story has words";
                    else if (type == SQLITE_TEXT && !ValidUtf8(static_cast<const unsigned char*>(data), size))
                        refusal = "its table “" + table + "” holds a text that is not UTF-8";
                    else if (picture && (pictureBytes += size) > PackLimits::kAllPictureBytes)
                        refusal = "its pictures together are larger than 48 MB";
                    if (!refusal.empty()) {
                        sqlite3_finalize(stmt);
                        throw Refused{refusal};
                    }
                }
                // The length before the bytes keeps neighbouring values apart: "ab" then "c" would
                // otherwise feed the same bytes as "a" then "bc", but for the tags.
                const uint64_t length = size;
                if (hashed) hash.Add(&length, sizeof length);
                if (hashed && size) hash.Add(data, size);
            }
        }
        // Copied before the finalize, as the message belongs to the connection and later calls may
        // replace it.
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        if (!error.empty()) throw DataBank::SqliteError(error);
    }
    return hash.HexDigest();
}

// Reads rows of one fixed query as texts.
std::vector<std::vector<std::string>> Rows(sqlite3* db, const char* sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw DataBank::SqliteError(sqlite3_errmsg(db));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : "",
                             size_t(sqlite3_column_bytes(stmt, i)));
        }
        rows.push_back(std::move(row));
    }
    std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (!error.empty()) throw DataBank::SqliteError(error);
    return rows;
}

// The length counts bytes, not characters. Bytes from 0x80 up pass, so accented titles are fine,
// while line breaks, tabs and other control characters fail.
bool PlainLine(const std::string& text, size_t most) {
    if (text.empty() || text.size() > most) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

PackManifest ReadManifest(sqlite3* db) {
    std::map<std::string, std::string> values;
    for (auto& row : Rows(db, "SELECT Key, Value FROM PackManifest")) values[row[0]] = row[1];
    if (values.empty()) throw Refused{"it has no manifest"};
    // Each key it is asked for must be present and a plain line; keys that nobody asks for are
    // ignored.
    auto take = [&](const char* key, size_t most) {
        auto it = values.find(key);
        if (it == values.end()) throw Refused{std::string("its manifest has no ") + key};
        if (!PlainLine(it->second, most))
            throw Refused{std::string("its manifest’s ") + key + " is empty, too long or not one line"};
        return it->second;
    };
    // Format comes first, so a pack of another format gets this reason and not a complaint about
    // some key it lacks.
    if (take("format", 8) != "1") throw Refused{"it was made for another version of the game"};
    PackManifest m;
    m.title = take("title", 200);
    m.author = take("author", 200);
    m.version = take("version", 64);
    m.language = take("language", 35);
    m.contentHash = take("content_hash", 64);
    m.toolVersion = take("tool_version", 64);
    // Two or three letters, then any number of parts of two to eight letters or digits, each after
    // a hyphen: "en" and "es-US" match, "english" does not.
    static const std::regex kLanguage("[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*");
    if (!std::regex_match(m.language, kLanguage))
        throw Refused{"its manifest’s language “" + m.language +
                      "” is not a language tag such as en or es-US"};
    // Lower case only, because Open compares this text directly with HexDigest, which writes lower
    // case.
    static const std::regex kHash("[0-9a-f]{64}");
    if (!std::regex_match(m.contentHash, kHash))
        throw Refused{"its manifest’s content hash is not a SHA-256"};
    return m;
}

int CountLives(sqlite3* db) {
    auto rows = Rows(db, "SELECT ID, Color FROM Profile");
    if (rows.empty()) throw Refused{"it holds no life"};
    if (rows.size() > size_t(PackLimits::kLives)) throw Refused{"it holds more than six lives"};
    std::set<std::string> ids, colours;
    for (auto& row : rows) {
        // The ID is tested as text, so "01" and "7" are both refused. Gaps are allowed: a pack may
        // hold lives 2 and 5 alone.
        if (row[0].size() != 1 || row[0][0] < '1' || row[0][0] > '6')
            throw Refused{"a life in it is numbered “" + row[0] + "”, not 1 to 6"};
        if (!ids.insert(row[0]).second) throw Refused{"two lives in it have the number " + row[0]};
        // White is taken as the sign that the name is not one of the six colours.
        if (DataBank::ProfileEntity::GetColor(row[1]) == host::Color::White())
            throw Refused{"a life in it has the colour “" + row[1] + "”, not one of the six"};
        if (!colours.insert(row[1]).second) throw Refused{"two lives in it have the colour " + row[1]};
    }
    return int(rows.size());
}

// Checks both the stored names and the names news items ask for. A news item's Icon has no
// extension, so ".png" is added to put it through the same test. Whether the pack holds that
// picture is not asked here.
void CheckPictureNames(sqlite3* db) {
    for (auto& row : Rows(db, "SELECT Name FROM PackPicture"))
        if (!IsPlainPictureName(row[0]))
            throw Refused{"a picture in it is named “" + row[0] + "”, not a plain name"};
    for (auto& row : Rows(db, "SELECT DISTINCT Icon FROM News WHERE Icon IS NOT NULL AND Icon != ''"))
        if (!IsPlainPictureName(row[0] + ".png"))
            throw Refused{"a news item in it names the picture “" + row[0] + "”, not a plain name"};
}

// Turns the pack into plain rows for the story rules. A node is named by its app and ID, as in
// "Text 1.rent.ask", so a Text and a Mail with the same ID stay apart and links stay within one
// app.
PackStoryRows ReadStoryRows(sqlite3* db) {
    PackStoryRows out;
    for (auto& r : Rows(db, "SELECT App, NodeID, Condition, Next FROM Branch ORDER BY rowid")) {
        out.conditions.push_back({"the branch of " + r[0] + " " + r[1], r[2]});
        // A branch holds a single target, and only the exact word "End" or an empty value means
        // there is none.
        if (r[3] != "End" && !r[3].empty()) out.links.push_back({r[0] + " " + r[1], r[0] + " " + r[3]});
    }
    for (auto& r : Rows(db, "SELECT SitID, Condition FROM SituationCondition ORDER BY rowid"))
        out.conditions.push_back({"the condition of situation " + r[0], r[1]});
    for (auto& r : Rows(db, "SELECT ProfileID, Condition FROM Epilogue WHERE Condition != '' ORDER BY rowid"))
        out.conditions.push_back({"an epilogue of life " + r[0], r[1]});
    for (const char* app : {"Text", "Mail"}) {
        const std::string sql = std::string("SELECT ID, Next, BankImpact FROM ") + app + " ORDER BY rowid";
        for (auto& r : Rows(db, sql.c_str())) {
            const std::string from = std::string(app) + " " + r[0];
            out.nodes.push_back(from);
            if (!r[2].empty()) out.amounts.push_back({from, r[2]});
            size_t start = 0;
            // Splits Next at its commas: "a,b,End" gives links to a and b, while a part that is
            // empty or begins with "End" gives none. The <= lets the last part through; start then
            // lands at size + 1 and the loop ends. Spaces are kept as part of a name.
            while (start <= r[1].size()) {
                size_t comma = r[1].find(',', start);
                if (comma == std::string::npos) comma = r[1].size();
                std::string to = r[1].substr(start, comma - start);
                if (!to.empty() && to.rfind("End", 0) != 0)
                    out.links.push_back({from, std::string(app) + " " + to});
                start = comma + 1;
            }
        }
    }
    for (auto& r : Rows(db, "SELECT ID, BankImpact FROM News WHERE BankImpact != '' ORDER BY rowid"))
        out.amounts.push_back({"News " + r[0], r[1]});
    return out;
}

// Opening stops at this many virtual machine steps (in thousands): far more than a whole pack
// needs, so a file built to make a query run for ever is refused instead.
constexpr int kStepBudget = 500'000;

// SQLite calls this every 1000 steps, and a result other than 0 stops the running query with the
// error "interrupted". The count is not reset between queries, so the budget covers the whole
// opening, about 500 million steps.
int CountSteps(void* count) { return ++*static_cast<int*>(count) > kStepBudget ? 1 : 0; }

// Must run before the first query on the file, so that the schema is already read under these
// settings. The caller owns steps, and it has to stay alive as long as queries run on the
// connection.
void Harden(sqlite3* db, int* steps) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // SQLite applies this limit to a whole row as well as to one value, so the extra 1024 bytes
    // leave room for the name beside a picture of the full 4 MB.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(PackLimits::kPictureBytes + 1024));
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_exec(db, "PRAGMA trusted_schema=OFF; PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr,
                 nullptr, nullptr);
    // The first argument after db is how many steps lie between two calls; it and kStepBudget
    // together make the time limit, so change them together.
    sqlite3_progress_handler(db, 1000, CountSteps, steps);
}

// One line, whatever SQLite said.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() > 200) text = text.substr(0, 200) + "…";
    return text;
}

bool LooksLikeSqlite(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, 16);
    // The literal has 15 characters, and its closing NUL is the 16th byte of the real header, so
    // all 16 are compared. A shorter file fails on gcount.
    return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Each step leans on the ones before it, so their order matters. Any failure leaves by throw, and
// a half-filled opening does not reach the caller.
PackOpening Open(const std::filesystem::path& file) {
    PackOpening opening;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw Refused{"there is no such file"};
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw Refused{"it cannot be read (" + ec.message() + ")"};
    if (size > PackLimits::kFileBytes) throw Refused{"it is larger than 64 MB"};
    if (!LooksLikeSqlite(file)) throw Refused{"it is not a story pack (not a database file)"};

    DataBank::Connection db(file.string(), DataBank::Connection::Mode::Immutable);
    int steps = 0;
    Harden(db.handle(), &steps);
    // The schema first: the integrity check reads every index, so only the game's own may be there.
    CheckSchema(db.handle());
    // The 1 makes SQLite stop at the first problem. A sound file answers with the single row "ok";
    // otherwise the row's text goes into the reason.
    auto check = Rows(db.handle(), "PRAGMA integrity_check(1)");
    if (check.empty() || check[0].empty() || check[0][0] != "ok")
        throw Refused{"the file is damaged (" + (check.empty() ? std::string("no answer") : check[0][0]) +
                      ")"};
    // Every row is held to the limits before any table is read whole.
    const std::string hash = HashTables(db.handle(), true);
    opening.manifest = ReadManifest(db.handle());
    if (hash != opening.manifest.contentHash)
        throw Refused{"its content does not match its content hash (it was changed after it was packed)"};
    opening.lives = CountLives(db.handle());
    CheckPictureNames(db.handle());
    if (!g_storyRules) throw Refused{"the game cannot check stories yet"};
    // Last, so the rules see only rows whose texts have passed the size and UTF-8 tests.
    std::string problem = g_storyRules(ReadStoryRows(db.handle()));
    if (!problem.empty()) throw Refused{problem};
    opening.ok = true;
    return opening;
}

}  // namespace

bool IsPlainPictureName(std::string_view name) {
    // regex_match wants the whole name to fit, so "a/b.png" and "a.b.png" fail: no slash or second
    // dot can be in it. The longest name is 104 characters.
    static const std::regex kPlain("[A-Za-z0-9_-]{1,100}\\.(png|svg)");
    return std::regex_match(name.begin(), name.end(), kPlain);
}

void SetPackStoryRules(PackStoryRules rules) { g_storyRules = rules; }

// Runs without the limits and without Harden, and leaves out PackManifest, so the result can be
// stored in the manifest without changing it.
std::string PackContentHash(DataBank::Connection& db) { return HashTables(db.handle(), false); }

PackOpening OpenStoryPack(const std::filesystem::path& file) {
    try {
        return Open(file);
    } catch (const Refused& r) {
        return {false, OneLine(r.reason), {}, 0};
    } catch (const std::exception& e) {
        // An exception from SQLite reaches this handler. The word "interrupted" is what SQLite
        // reports when CountSteps has stopped a query, so it gets its own reason instead of being
        // called damage.
        std::string what = e.what();
        if (what.find("interrupted") != std::string::npos) return {false, "it takes too long to read", {}, 0};
        return {false, OneLine("the file is damaged (" + what + ")"), {}, 0};
    } catch (...) {
        return {false, "the file is damaged", {}, 0};
    }
}

std::optional<std::vector<unsigned char>> PackPictureBytes(const std::filesystem::path& file,
                                                           std::string_view name) {
    // Refuses an unfit name before the file is opened.
    if (!IsPlainPictureName(name)) return std::nullopt;
    try {
        DataBank::Connection db(file.string(), DataBank::Connection::Mode::Immutable);
        // Each call opens the file anew and with a fresh step budget. The schema and hash checks
        // of Open are not repeated, so call this for a pack that OpenStoryPack has accepted.
        int steps = 0;
        Harden(db.handle(), &steps);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.handle(), "SELECT Data FROM PackPicture WHERE Name = ?", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return std::nullopt;
        sqlite3_bind_text(stmt, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        std::optional<std::vector<unsigned char>> bytes;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_BLOB) {
            // SQLite's pointer is good only until the statement is finalized, so the bytes are
            // copied out first. An empty blob gives an empty vector, which differs from nullopt
            // for a missing picture.
            auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
            const size_t size = size_t(sqlite3_column_bytes(stmt, 0));
            if (size <= PackLimits::kPictureBytes) bytes.emplace(data, data + size);
        }
        sqlite3_finalize(stmt);
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace database
