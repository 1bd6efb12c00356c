#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/HeadlessRunner.h"
#include "host/Log.h"

namespace testing_support {

// AddressSanitizer's runtime must load first, so a program run with our LD_PRELOAD shim cannot
// start in the sanitizer build, and a window on the virtual display refuses to open there; those
// tests run in the plain build.
inline constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// A fresh folder under /tmp, removed again when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    const std::vector<std::pair<host::LogLevel, std::string>>& lines() const { return m_lines; }
    bool Has(const std::string& line) const;
    bool HasError(const std::string& line) const;
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& line) const;
    std::vector<std::string> Texts() const;
    void Clear() { m_lines.clear(); }

private:
    int m_sink;
    std::vector<std::pair<host::LogLevel, std::string>> m_lines;
};

// A clean world with its data directory in a temp folder: every host test starts from here.
class HostFixture {
public:
    HostFixture();
    ~HostFixture();
    TempDir data;
    host::HeadlessRunner runner{1.f / 60.f};
};

}  // namespace testing_support
