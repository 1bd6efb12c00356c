/*
 * Finds the data and assets directories on first use and does the plain file work. Writes all go
 * through Replace, which fills a temporary file and renames it over the target, so a reader finds
 * either the old content or the new. Reads and writes throw on failure, while Exists, Delete and
 * Rename answer with a bool.
 */
#include "host/Storage.h"

#include <fcntl.h>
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

std::string& DataPathRef() {
    static std::string path;
    return path;
}
std::string& AppDataPathRef() {
    static std::string path;
    return path;
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Falls back to the working directory when the link cannot be read.
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

void WriteFully(int fd, const uint8_t* data, size_t size, const std::string& path) {
    // write() may take fewer bytes than asked: if 4096 of 10000 are taken, the next pass sends the
    // remaining 5904. A call interrupted by a signal is simply repeated.
    while (size > 0) {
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

std::string Storage::DefaultDataPath() {
    // An empty variable counts as unset, here and for HOME below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/keelstone";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/keelstone";
}

// A build keeps its assets beside the binary; an installed copy keeps them in share/.
std::string Storage::DefaultAppDataPath() {
    const std::string exe = ExecutableDir();
    std::error_code ec;
    std::string beside = exe + "/assets";
    if (fs::is_directory(beside, ec)) return beside;
    // For a binary in /usr/bin this is /usr/share/keelstone.
    const fs::path installed = fs::path(exe).parent_path() / "share" / "keelstone";
    if (fs::is_directory(installed, ec)) return installed.string();
    // With neither folder present the path is still returned, so the caller's reads fail there.
    return beside;
}

const std::string& Storage::DataPath() {
    std::string& p = DataPathRef();
    // SetDataPath assigns the same string that p refers to, so p is filled when it returns. An
    // empty path means "not chosen yet".
    if (p.empty()) SetDataPath(DefaultDataPath());
    return p;
}

void Storage::SetDataPath(const std::string& dir) {
    std::error_code ec;
    // The error is dropped here; a directory that could not be made shows up when a write into it
    // throws.
    fs::create_directories(dir, ec);
    DataPathRef() = dir;
}

const std::string& Storage::AppDataPath() {
    std::string& p = AppDataPathRef();
    if (p.empty()) p = DefaultAppDataPath();
    return p;
}

void Storage::SetAppDataPath(const std::string& dir) { AppDataPathRef() = dir; }

bool Storage::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Storage::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // Looks at the outcome, so a file that was missing from the start also gives true.
    return !fs::exists(path, ec);
}

bool Storage::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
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
    Replace(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
}

void Storage::Replace(const std::string& path, const uint8_t* data, size_t size, bool flush) {
    // Kept beside the target because rename() replaces a file atomically only within one file
    // system.
    std::string tmp = path + ".tmp";
    // O_TRUNC clears what an interrupted earlier write may have left behind.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(errno));
    try {
        WriteFully(fd, data, size, tmp);
        if (flush && ::fsync(fd) != 0)
            throw std::runtime_error("cannot flush " + tmp + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    if (failBeforeRenameForTest) {
        // The hook fires once. The temporary file stays in place, as after a real crash.
        failBeforeRenameForTest = false;
        throw std::runtime_error("simulated crash before renaming " + tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + std::strerror(err));
    }
}

}  // namespace host
