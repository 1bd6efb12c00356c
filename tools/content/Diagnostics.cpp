#include "Diagnostics.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace content {

void Diagnostics::Error(const SourceLoc& loc, std::string message) {
    m_items.push_back({loc, Severity::Error, std::move(message)});
    ++m_errors;
}

void Diagnostics::Warning(const SourceLoc& loc, std::string message) {
    m_items.push_back({loc, Severity::Warning, std::move(message)});
}

std::vector<Diagnostic> Diagnostics::Sorted() const {
    std::vector<Diagnostic> sorted = m_items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
        if (a.loc.file != b.loc.file) return a.loc.file < b.loc.file;
        if (a.loc.line != b.loc.line) return a.loc.line < b.loc.line;
        return a.loc.column < b.loc.column;
    });
    return sorted;
}

std::string Diagnostics::Format(const Diagnostic& d) {
    std::string out = d.loc.file;
    if (d.loc.line > 0) out += ":" + std::to_string(d.loc.line) + ":" + std::to_string(d.loc.column);
    out += d.severity == Severity::Error ? ": error: " : ": warning: ";
    return out + d.message;
}

std::string Diagnostics::Json(const Diagnostic& d) {
    nlohmann::json j = {
        {"file", d.loc.file},     {"line", d.loc.line},
        {"column", d.loc.column}, {"severity", d.severity == Severity::Error ? "error" : "warning"},
        {"message", d.message},   {"hint", d.hint.empty() ? nlohmann::json() : nlohmann::json(d.hint)}};
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace content
