#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

// Where each kind of file lives: the saved game in `data`, preferences in `config`, the log in
// `state`. The desktop's XDG base directories by default; one folder for everything with
// --data-dir (tests and benchmarks rely on that).
struct StorageLayout {
    std::string data, config, state;

    // Looks a variable up; empty when it is unset.
    using Lookup = std::function<std::string(const char* name)>;
    // $XDG_DATA_HOME, $XDG_CONFIG_HOME and $XDG_STATE_HOME, each + "/keelstone"; a variable that
    // is unset, empty or relative counts as unset, and its default under the home folder is used.
    // The home folder is $HOME when that is absolute, else `accountHome` (the password entry's).
    // All three are empty when neither gives a home.
    static StorageLayout FromEnvironment(const Lookup& env, const std::string& accountHome);
    static StorageLayout OneFolder(const std::string& dir) { return {dir, dir, dir}; }
    // From this process's environment and its user's password entry.
    static StorageLayout Default();
    bool operator==(const StorageLayout&) const = default;
};

// The device's storage: the persistent data directory (saves, working databases, log, prefs) and
// the application data path (the read-only assets folder).
class Storage {
public:
    // The saved game's folder: --data-dir, else $XDG_DATA_HOME/keelstone. Created on demand.
    static const std::string& DataPath();
    // Preferences: --data-dir, else $XDG_CONFIG_HOME/keelstone.
    static const std::string& ConfigPath();
    // The log: --data-dir, else $XDG_STATE_HOME/keelstone.
    static const std::string& StatePath();
    // Everything in one folder, as --data-dir does.
    static void SetDataPath(const std::string& dir);
    static void UseLayout(const StorageLayout& layout);
    // --assets, else the "assets" folder beside the running binary, else ../share/keelstone.
    static const std::string& AppDataPath();
    static void SetAppDataPath(const std::string& dir);
    static std::string DefaultAppDataPath();

    // Files an older game kept beside its saves (prefs.json, keelstone.log) move to where this
    // layout wants them, each by one rename (or, across file systems, an atomic copy and then
    // the removal of the original). A file already at its new place is never overwritten, so
    // this runs at every start and moves each file once. Returns one line per file moved.
    static std::vector<std::string> MoveOldLayout(const StorageLayout& layout);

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
