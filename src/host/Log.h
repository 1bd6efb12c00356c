#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Error };

// The platform log: information and error lines to stderr, the log file and any attached sinks.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Sinks see every line exactly as written; tests use them to assert the game's fixed lines.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Appends to this file from now on; an empty path stops writing a file.
    static void SetFile(const std::string& path);
    static void SetEchoToStderr(bool echo);
};

}  // namespace host
