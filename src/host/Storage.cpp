/*
 * Decides which folders hold the game's data, preferences, logs and assets, and does the file
 * reading and writing there. The chosen layout and the asset path are process-wide state, filled
 * with defaults on first use unless a setter ran before. The write methods share Replace, which
 * writes a temporary file beside the target and renames it over, so a reader finds the old content
 * or the new, not a half-written mix. Reads and writes report failure by throwing, while Exists,
 * Delete and Rename answer with a bool.
 */
#include "host/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace host {
namespace {

// A static inside a function is built on first call, so code running during start-up of other
// statics can use it too.
StorageLayout& LayoutRef() {
    static StorageLayout layout;
    return layout;
}
std::string& AppDataPathRef() {
    static std::string path;
    return path;
}

std::string ExecutableDir() {
    // The link names the running binary wherever it was started from; if it cannot be read, the
    // current directory stands in.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

void WriteFully(int fd, const uint8_t* data, size_t size, const std::string& path) {
    while (size > 0) {
        // write may take only part of the data, so the loop moves on by what was accepted; a call
        // interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
        }
        data += n;
        size -= size_t(n);
    }
}

}  // namespace

// Relative values count as unset. With HOME=/home/me, XDG_DATA_HOME=/data and the other two unset,
// the folders are /data/keelstone, /home/me/.config/keelstone and /home/me/.local/state/keelstone.
// Without an absolute home from either source the layout stays empty.
StorageLayout StorageLayout::FromEnvironment(const Lookup& env, const std::string& accountHome) {
    const auto absolute = [](const std::string& p) { return !p.empty() && p[0] == '/'; };
    std::string home = env("HOME");
    if (!absolute(home)) home = accountHome;
    if (!absolute(home)) return {};
    const auto base = [&](const char* name, const char* fallback) {
        const std::string dir = env(name);
        return (absolute(dir) ? dir : home + fallback) + "/keelstone";
    };
    return {base("XDG_DATA_HOME", "/.local/share"), base("XDG_CONFIG_HOME", "/.config"),
            base("XDG_STATE_HOME", "/.local/state")};
}

StorageLayout StorageLayout::Default() {
    std::string accountHome;
    passwd entry{}, *found = nullptr;
    // The strings in `entry` point into this buffer, so the home folder is copied out while it is
    // still alive.
    std::vector<char> buffer(16384);
    if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        accountHome = found->pw_dir;
    return FromEnvironment(
        [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        },
        accountHome);
}

// A build keeps its assets beside the binary; an installed copy keeps them in share/.
std::string Storage::DefaultAppDataPath() {
    const std::string exe = ExecutableDir();
    std::error_code ec;
    std::string beside = exe + "/assets";
    // For a binary in /usr/bin this tries /usr/bin/assets, then /usr/share/keelstone. When neither
    // is a folder the first is returned anyway.
    if (fs::is_directory(beside, ec)) return beside;
    const fs::path installed = fs::path(exe).parent_path() / "share" / "keelstone";
    if (fs::is_directory(installed, ec)) return installed.string();
    return beside;
}

namespace {

const StorageLayout& Layout() {
    StorageLayout& layout = LayoutRef();
    // An empty data folder means no layout has been chosen yet. UseLayout writes through
    // LayoutRef, so the reference held here sees the result.
    if (layout.data.empty()) Storage::UseLayout(StorageLayout::Default());
    return layout;
}

// One file of the old layout to its new folder, keeping it whole at every moment: a rename, or
// across file systems a flushed copy renamed into place before the original goes.
void MoveFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    if (errno != EXDEV) throw std::runtime_error("cannot move " + from + ": " + std::strerror(errno));
    // Both calls throw on failure, so the original is removed only after the complete copy has its
    // final name.
    Storage::WriteAllBytes(to, Storage::ReadAllBytes(from));
    ::unlink(from.c_str());
}

}  // namespace

const std::string& Storage::DataPath() { return Layout().data; }
const std::string& Storage::ConfigPath() { return Layout().config; }
const std::string& Storage::StatePath() { return Layout().state; }

void Storage::SetDataPath(const std::string& dir) { UseLayout(StorageLayout::OneFolder(dir)); }

void Storage::UseLayout(const StorageLayout& layout) {
    // Errors creating a folder are dropped here; a missing one shows up when a file in it is first
    // written.
    for (const std::string& dir : {layout.data, layout.config, layout.state}) {
        std::error_code ec;
        if (!dir.empty()) fs::create_directories(dir, ec);
    }
    LayoutRef() = layout;
}

std::vector<std::string> Storage::MoveOldLayout(const StorageLayout& layout) {
    std::vector<std::string> moved;
    const std::pair<const char*, const std::string*> files[] = {{"prefs.json", &layout.config},
                                                                {"keelstone.log", &layout.state}};
    for (const auto& [name, dir] : files) {
        const std::string from = layout.data + "/" + name, to = *dir + "/" + name;
        // Skips a file whose folder did not change, that has no old copy, or that already exists
        // in the new place, so a newer file is not overwritten and a second run does not repeat a
        // move.
        if (*dir == layout.data || !Exists(from) || Exists(to)) continue;
        std::error_code ec;
        fs::create_directories(*dir, ec);
        MoveFile(from, to);
        moved.push_back("Moved " + from + " to " + to);
    }
    return moved;
}

const std::string& Storage::AppDataPath() {
    std::string& p = AppDataPathRef();
    // Setting an empty path therefore brings the default back at the next call.
    if (p.empty()) p = DefaultAppDataPath();
    return p;
}

void Storage::SetAppDataPath(const std::string& dir) { AppDataPathRef() = dir; }

bool Storage::Exists(const std::string& path) {
    std::error_code ec;
    // True for regular files only: a folder of that name, or a path that cannot be examined, gives
    // false.
    return fs::is_regular_file(path, ec);
}

bool Storage::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // The answer is whether the path is gone, so deleting a file that was not there also succeeds.
    return !fs::exists(path, ec);
}

bool Storage::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    // An existing file at `to` is replaced.
    fs::rename(from, to, ec);
    return !ec;
}

std::vector<uint8_t> Storage::ReadAllBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string Storage::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Storage::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    Replace(path, bytes.data(), bytes.size(), true);
}

void Storage::WriteAllText(const std::string& path, const std::string& text) {
    Replace(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
}

void Storage::ReplaceAllText(const std::string& path, const std::string& text) {
    // Without the flush the swap is still whole for other readers, but after a power cut the new
    // content may not have reached the disk.
    Replace(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
}

void Storage::Replace(const std::string& path, const uint8_t* data, size_t size, bool flush) {
    // The temporary file sits in the target's folder, hence normally on the same file system,
    // which rename needs. O_TRUNC clears whatever an interrupted run left under that name.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(errno));
    try {
        WriteFully(fd, data, size, tmp);
        // Flushing before the rename keeps the final name from pointing at content that is not on
        // disk yet.
        if (flush && ::fsync(fd) != 0)
            throw std::runtime_error("cannot flush " + tmp + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    // The flag resets itself, so one write fails; the temporary file stays and the target is
    // untouched, as after a real crash.
    if (failBeforeRenameForTest) {
        failBeforeRenameForTest = false;
        throw std::runtime_error("simulated crash before renaming " + tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // unlink may change errno, so the rename's error is saved first.
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + std::strerror(err));
    }
}

}  // namespace host
