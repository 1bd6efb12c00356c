#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Warning, Error };

// How much of the log the terminal shows. The file and the sinks always get every line.
enum class TerminalLevel {
    Quiet,    // nothing (the program still prints its own fatal one-line reasons)
    Normal,   // warnings and errors
    Verbose,  // everything
};

// The platform log: information, warning and error lines to the log file and any attached
// sinks, and to stderr as far as the terminal level lets them through.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Sinks see every line exactly as written; tests use them to assert the game's fixed lines.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Appends to this file from now on, each line after the local date and time; an empty path
    // stops writing a file. A file that reaches kMaxFileBytes becomes "<path>.1", replacing the
    // previous one, and a new file begins, so a fault that logs in a loop fills two files at most.
    static void SetFile(const std::string& path);
    static constexpr long long kMaxFileBytes = 1 << 20;
    static void SetEchoToStderr(bool echo);
    static void SetTerminalLevel(TerminalLevel level);
    static TerminalLevel terminalLevel();
};

// While alive, sends whatever libraries write straight to stderr (the sound system's chatter
// about missing cards or runtime folders) to /dev/null, unless the terminal is verbose. Our own
// log lines written meanwhile are held back and printed when it ends.
class QuietLibraries {
public:
    QuietLibraries();
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    int m_saved = -1;
};

}  // namespace host
