#include "host/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace host {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::FILE* file = nullptr;
    std::string path;
    long long fileBytes = 0;  // what the file holds, counting what is still in the buffer
    bool echo = true;
    TerminalLevel terminal = TerminalLevel::Normal;
    int quietDepth = 0;
    std::vector<std::string> heldBack;  // terminal lines written while libraries are silenced
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Warning:
            return "[warning] ";
        default:
            return "";
    }
}

// The wall clock in local time, to the millisecond, before every line of the file.
void WriteTimestamp(std::FILE* file) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[40];
    const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file, "%.*s.%03ld ", int(n), stamp, now.tv_nsec / 1000000);
}

// A full file becomes the previous one (replacing the one before it) and a new one begins.
void OpenFile(LogState& s, bool rotate) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileBytes = 0;
    if (s.path.empty()) return;
    struct stat info {};
    if (rotate || (::stat(s.path.c_str(), &info) == 0 && info.st_size >= Log::kMaxFileBytes))
        std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = std::fopen(s.path.c_str(), "ae");
    if (!s.file) return;
    std::setvbuf(s.file, nullptr, _IOFBF, 1 << 16);
    if (::stat(s.path.c_str(), &info) == 0) s.fileBytes = info.st_size;
}

bool ReachesTerminal(const LogState& s, LogLevel level) {
    if (!s.echo) return false;
    switch (s.terminal) {
        case TerminalLevel::Quiet:
            return false;
        case TerminalLevel::Normal:
            return level != LogLevel::Info;
        default:
            return true;
    }
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    const char* tag = Tag(level);
    if (ReachesTerminal(s, level)) {
        if (s.quietDepth > 0)
            s.heldBack.push_back(std::string(tag).append(line));
        else
            std::fprintf(stderr, "%s%.*s\n", tag, int(line.size()), line.data());
    }
    if (s.file) {
        if (s.fileBytes >= kMaxFileBytes) OpenFile(s, true);
        if (s.file) {
            WriteTimestamp(s.file);
            std::fputs(tag, s.file);
            std::fwrite(line.data(), 1, line.size(), s.file);
            std::fputc('\n', s.file);
            s.fileBytes += static_cast<long long>(24 + std::string_view(tag).size() + line.size() + 1);
            // Information lines stay in the buffer (written when it fills and at exit); an error
            // reaches the file at once, with everything before it.
            if (level == LogLevel::Error) std::fflush(s.file);
        }
    }
    if (s.sinks.empty()) return;
    // A sink may remove itself while it runs, so walk a copy.
    std::string text(line);
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up from 1 and are not reused when a sink goes, so removing an old id twice cannot
    // hit a newer sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    s.path = path;
    OpenFile(s, false);
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetTerminalLevel(TerminalLevel level) { State().terminal = level; }
TerminalLevel Log::terminalLevel() { return State().terminal; }

QuietLibraries::QuietLibraries() {
    LogState& s = State();
    if (s.terminal == TerminalLevel::Verbose) return;
    std::fflush(stderr);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    // This copy is the way back to the current stderr. If dup fails, m_saved stays negative,
    // nothing is redirected and the destructor does nothing.
    m_saved = ::dup(STDERR_FILENO);
    if (m_saved >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
    if (m_saved >= 0) ++s.quietDepth;
}

QuietLibraries::~QuietLibraries() {
    if (m_saved < 0) return;
    // Flushed before the switch back, so text still buffered goes to /dev/null too.
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    LogState& s = State();
    // With two nested guards the inner one takes the depth from 2 to 1 and restores a stderr that
    // is still /dev/null, so the held lines must wait for the outer one.
    if (--s.quietDepth > 0) return;
    for (const std::string& line : s.heldBack) std::fprintf(stderr, "%s\n", line.c_str());
    s.heldBack.clear();
}

}  // namespace host
