#pragma once
#include <string>
#include <vector>

namespace content {

// Where something was written: 1-based line and column, as editors count them.
struct SourceLoc {
    std::string file;
    int line = 0;
    int column = 0;
};

enum class Severity { Warning, Error };

struct Diagnostic {
    SourceLoc loc;
    Severity severity = Severity::Error;
    std::string message;
    std::string hint;  // what to do about it, when the message alone does not say
};

// Gathers every problem instead of stopping at the first, so one run shows an author all of them.
class Diagnostics {
public:
    void Error(const SourceLoc& loc, std::string message);
    void Warning(const SourceLoc& loc, std::string message);

    bool HasErrors() const { return m_errors > 0; }
    int ErrorCount() const { return m_errors; }
    int WarningCount() const { return int(m_items.size()) - m_errors; }
    // In file, line, column order; problems at one place keep the order they were found in.
    std::vector<Diagnostic> Sorted() const;
    const std::vector<Diagnostic>& All() const { return m_items; }

    // "file:line:column: error: message"
    static std::string Format(const Diagnostic& d);
    // One JSON object on one line: file, line, column, severity, message, hint (null when none).
    static std::string Json(const Diagnostic& d);

private:
    std::vector<Diagnostic> m_items;
    int m_errors = 0;
};

}  // namespace content
