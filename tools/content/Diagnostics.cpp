/*
 * Collects errors and warnings in the order they are reported, hands them out ordered by place,
 * and turns one into a line of text or of JSON. Both reporting methods append to one list, but
 * only errors raise the counter that HasErrors and WarningCount rest on. Format and Json read
 * nothing but the diagnostic they are given.
 */
#include "Diagnostics.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace content {

void Diagnostics::Error(const SourceLoc& loc, std::string message) {
    m_items.push_back({loc, Severity::Error, std::move(message), {}});
    ++m_errors;
}

void Diagnostics::Warning(const SourceLoc& loc, std::string message) {
    m_items.push_back({loc, Severity::Warning, std::move(message), {}});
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

namespace {

// Most messages end with what to do, after "; " or ": " ("...; set it with 'remember'"): that part,
// when it starts with one of the verbs the messages advise with, is the hint.
std::string HintIn(const std::string& message) {
    static const char* const kVerbs[] = {
        "use ",   "add ",   "give ",  "put ",    "write ",        "set ",   "guard ",  "keep ",
        "make ",  "split ", "close ", "remove ", "rename ",       "leave ", "move ",   "quote ",
        "scale ", "crop ",  "fix ",   "drop ",   "did you mean ", "save ",  "indent ", "end it "};
    for (const char* separator : {"; ", ": "}) {
        // The last separator counts. In "...; this folder has 7: make two packs" the part after ";
        // " starts with no verb, so the second pass takes "make two packs".
        size_t at = message.rfind(separator);
        if (at == std::string::npos) continue;
        std::string rest = message.substr(at + 2);
        for (const char* verb : kVerbs)
            if (rest.rfind(verb, 0) == 0) return rest;
    }
    return "";
}

}  // namespace

std::string Diagnostics::Json(const Diagnostic& d) {
    const std::string hint = d.hint.empty() ? HintIn(d.message) : d.hint;
    nlohmann::json j = {
        {"file", d.loc.file},     {"line", d.loc.line},
        {"column", d.loc.column}, {"severity", d.severity == Severity::Error ? "error" : "warning"},
        {"message", d.message},   {"hint", hint.empty() ? nlohmann::json() : nlohmann::json(hint)}};
    // The default handler would throw on invalid UTF-8; this one puts U+FFFD in its place.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace content
