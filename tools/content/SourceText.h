#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What can be wrong with a source file's text before YAML reads it, and YAML's own complaints in
// an author's words. YAML accepts bytes that are not UTF-8 and reads an unclosed quote as one long
// text running into the fields below it, so both are looked for here first.
namespace content {

// A place in a file (1-based line and column, columns counted in characters) and what is wrong.
struct TextFault {
    int line = 0;
    int column = 0;
    std::string message;
};

// Each line holding bytes that are not UTF-8, at the first such byte.
std::vector<TextFault> FindNonUtf8(std::string_view text);

// The first quoted value that never closes, or that runs on over lines that look like new fields,
// or a '[' list or '{' group left open before the next field: reported where it opens.
std::optional<TextFault> FindUnclosed(std::string_view text);

// A YAML syntax error's message, said as what the author should fix. YAML stopped at byte `at` of
// `line`; `above` is the line before it.
std::string ExplainYamlError(const std::string& message, std::string_view line, size_t at,
                             std::string_view above);

}  // namespace content
