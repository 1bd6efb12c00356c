/*
 * Passes each log line to the terminal if echo and level allow it, then to the open file, then to
 * the sinks. All calls share one process-wide state, created on first use. QuietLibraries points
 * the stderr descriptor at /dev/null while it lives; meanwhile terminal lines queue in that state,
 * and the outermost guard prints them once it has restored stderr.
 */
#include "host/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace host {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::FILE* file = nullptr;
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
        // Stderr leads to /dev/null now, so a line printed here would be lost.
        if (s.quietDepth > 0)
            s.heldBack.push_back(std::string(tag).append(line));
        else
            std::fprintf(stderr, "%s%.*s\n", tag, int(line.size()), line.data());
    }
    if (s.file) {
        std::fputs(tag, s.file);
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Information lines stay in the buffer (written when it fills and at exit); an error
        // reaches the file at once, with everything before it.
        if (level == LogLevel::Error) std::fflush(s.file);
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
    if (s.file) std::fclose(s.file);
    // If the open fails the pointer is null and Write skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    // A full buffer of 1 << 16 = 65536 bytes; setvbuf has to come before the first write to the
    // stream.
    if (s.file) std::setvbuf(s.file, nullptr, _IOFBF, 1 << 16);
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
