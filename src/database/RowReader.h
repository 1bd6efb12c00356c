#pragma once
#include <optional>
#include <string>

#include "database/Sqlite.h"

namespace DataBank {

// The result of a query as callers see it: step with Read(), then take columns by index as text.
// Owns its statement; read it before the LocalDb that made it is closed.
class RowReader {
public:
    explicit RowReader(Statement statement) : m_statement(std::move(statement)) {}
    RowReader(RowReader&&) noexcept = default;
    RowReader& operator=(RowReader&&) noexcept = default;

    // Moves to the next row; false once the rows are used up (and ever after).
    bool Read();
    // Column values of the current row as text: NULL reads as "", integers as their digits.
    std::string Text(int column) const { return m_statement->Text(column); }
    bool IsNull(int column) const { return m_statement->IsNull(column); }
    int FieldCount() const { return m_statement ? m_statement->ColumnCount() : 0; }
    // Finalizes the statement early; Read() then reports no more rows.
    void Close() { m_statement.reset(); }
    bool IsClosed() const { return !m_statement.has_value(); }

private:
    std::optional<Statement> m_statement;
    bool m_done = false;
};

}  // namespace DataBank
