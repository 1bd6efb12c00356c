#pragma once
#include <string>
#include <string_view>

namespace DataBank {

// Table names are never taken from outside: every statement that names its table picks it from
// one of these fixed lists, and anything else is refused before SQL sees it.
class TableNames {
public:
    // The content tables a situation can be played from ("Text", "Mail", "News").
    static bool IsContent(std::string_view table);
    // The four history tables the game appends to.
    static bool IsHistory(std::string_view table);
    // Every table of the schema.
    static bool IsKnown(std::string_view table);

    // Return the name, or throw std::invalid_argument naming what was refused.
    static const std::string& RequireContent(const std::string& table);
    static const std::string& RequireHistory(const std::string& table);
    static const std::string& RequireKnown(const std::string& table);
};

}  // namespace DataBank
