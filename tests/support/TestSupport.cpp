/*
 * Gives a test a throwaway folder, a record of the log and a reset host world. Setup happens in
 * constructors and cleanup in destructors, so the cleanup also runs when a test leaves early.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "host/Prefs.h"
#include "host/Storage.h"
#include "host/World.h"

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "keelstone-test-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder, so the name in tmpl is final after
    // this call and not before.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temp folder");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw when a removal fails; an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(m_path, ec);
}

LogCapture::LogCapture() {
    m_sink = host::Log::AddSink(
        [this](host::LogLevel level, const std::string& line) { m_lines.emplace_back(level, line); });
}

LogCapture::~LogCapture() { host::Log::RemoveSink(m_sink); }

bool LogCapture::Has(const std::string& line) const { return Count(line) > 0; }

bool LogCapture::HasError(const std::string& line) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](auto& l) { return l.first == host::LogLevel::Error && l.second == line; });
}

bool LogCapture::Contains(const std::string& fragment) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](auto& l) { return l.second.find(fragment) != std::string::npos; });
}

int LogCapture::Count(const std::string& line) const {
    return int(std::count_if(m_lines.begin(), m_lines.end(), [&](auto& l) { return l.second == line; }));
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : m_lines) out.push_back(l.second);
    return out;
}

HostFixture::HostFixture() {
    host::Log::SetEchoToStderr(false);
    host::World::Reset();
    // The data member is built before this body runs, so its folder exists here. The path is set
    // first and Prefs is reloaded after it.
    host::Storage::SetDataPath(data.path());
    host::Prefs::Reload();
}

HostFixture::~HostFixture() {
    host::World::Reset();
    host::Prefs::Reload();
}

}  // namespace testing_support
