#include "host/Log.h"

#include <cstdio>
#include <map>
#include <memory>

namespace host {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::FILE* file = nullptr;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    const char* tag = level == LogLevel::Error ? "[error] " : "";
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", tag, int(line.size()), line.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", tag, int(line.size()), line.data());
        // Information lines stay in the buffer (written when it fills and at exit); an error
        // reaches the file at once, with everything before it.
        if (level == LogLevel::Error) std::fflush(s.file);
    }
    // A sink may remove itself while it runs, so walk a copy.
    std::string text(line);
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (s.file) std::setvbuf(s.file, nullptr, _IOFBF, 1 << 16);
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

}  // namespace host
