#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The device's storage: the persistent data directory (saves, working databases, log, prefs) and
// the application data path (the read-only assets folder).
class Storage {
public:
    // --data-dir, else $XDG_DATA_HOME/keelstone, else ~/.local/share/keelstone. Created on demand.
    static const std::string& DataPath();
    static void SetDataPath(const std::string& dir);
    // --assets, else the "assets" folder beside the running binary, else ../share/keelstone.
    static const std::string& AppDataPath();
    static void SetAppDataPath(const std::string& dir);
    static std::string DefaultDataPath();
    static std::string DefaultAppDataPath();

    // Path helpers on plain file paths.
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);  // true when the file is gone afterwards
    static bool Rename(const std::string& from, const std::string& to);
    static std::vector<uint8_t> ReadAllBytes(const std::string& path);  // throws when unreadable
    static std::string ReadAllText(const std::string& path);            // throws when unreadable
    // Atomic: written to "<path>.tmp", flushed to disk, then renamed over `path`. On failure the
    // old file is untouched and the error is thrown.
    static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static void WriteAllText(const std::string& path, const std::string& text);
    // Atomic as WriteAllText, but not flushed: for a file rebuilt from a durable source at start-up.
    // A killed process loses nothing (the kernel holds the data); a power cut may leave the old
    // text or, rarely, an empty file.
    static void ReplaceAllText(const std::string& path, const std::string& text);

    // Test hook: when set, the next atomic write fails after the temporary file is written and
    // before the rename, as a crash there would.
    static inline bool failBeforeRenameForTest = false;

private:
    static void Replace(const std::string& path, const uint8_t* data, size_t size, bool flush);
};

}  // namespace host
