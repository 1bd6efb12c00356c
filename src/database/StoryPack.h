#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/Sqlite.h"

// A story pack: one SQLite file holding up to six lives with the shipped database's tables, their
// pictures (PackPicture) and a manifest (PackManifest). Packs come from anyone, so opening one
// checks everything before the game reads a row of it.
namespace database {

struct PackManifest {
    std::string title, author, version, language, contentHash, toolVersion;
};

struct PackOpening {
    bool ok = false;
    std::string reason;  // one line, for "This story could not be opened: <reason>"
    PackManifest manifest;
    int lives = 0;  // profiles in the pack
};

// The most a pack may hold; anything beyond is refused, so opening stays bounded.
struct PackLimits {
    static constexpr uintmax_t kFileBytes = 64u << 20;
    static constexpr size_t kStringBytes = 64u << 10;
    static constexpr size_t kPictureBytes = 4u << 20;
    static constexpr size_t kAllPictureBytes = 48u << 20;
    static constexpr int64_t kRowsPerTable = 100000;
    static constexpr int kLives = 6;
};

// The tables a pack adds to the schema, as the content compiler creates them.
extern const char* const kPackTablesSql;

// Opens read-only and checks everything an untrusted file needs checking; never throws, never
// writes, bounded in time and memory.
PackOpening OpenStoryPack(const std::filesystem::path& file);

// Lower-case hex SHA-256 over every story table and the pictures, row by row in stored order: any
// change of content changes it. Throws DataBank::SqliteError when a table cannot be read.
std::string PackContentHash(DataBank::Connection& db);

// A picture's bytes from an opened pack, or nothing. Pictures are named by file name with their
// extension ("bus_route.png", "bus_route.svg"): the news item's picture name plus ".png" or ".svg".
std::optional<std::vector<unsigned char>> PackPictureBytes(const std::filesystem::path& file,
                                                           std::string_view name);

// True for a picture name a pack may hold: letters, digits, '_' and '-', then ".png" or ".svg".
bool IsPlainPictureName(std::string_view name);

// What the story layer above this one checks in a pack (every condition parses, amounts within
// the game's limits, no node leading back to itself), read out of the pack as plain rows.
struct PackStoryRows {
    struct Item {
        std::string where;  // "Text 1.rent.ask", "the branch of Mail 2.job.offer", "epilogue 3"
        std::string text;
    };
    struct Link {
        std::string from, to;  // "Text 1.rent.ask" → "Text 1.rent.reply"
    };
    std::vector<Item> conditions, amounts;
    std::vector<std::string> nodes;  // every Text and Mail node, as links name them
    std::vector<Link> links;
};
// That layer hands its rules over once at start-up; until it has, every pack is refused. They
// return "" or the reason.
using PackStoryRules = std::string (*)(const PackStoryRows& rows);
void SetPackStoryRules(PackStoryRules rules);

}  // namespace database
