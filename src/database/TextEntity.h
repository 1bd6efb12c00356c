/*
 * Carries a row as eleven unconverted strings, moved in by the constructor, with Column giving the
 * position of each.
 */
#pragma once
#include <cstddef>
#include <string>

namespace DataBank {

// One row of Text, column by column as text.
class TextEntity {
public:
    std::string _rowId, _id, _IsPlayer, _Speaker, _Content, _Next, _BankImpact, _BankSummary, _TeamMember,
        _TeamValue, _TeamMessage;
    std::string _dateCreated;  // never filled; no table has such a column

    // The table's columns, in order.
    enum Column : size_t {
        // Numbering starts at 0 and follows the list, so Speaker is 3 and TeamMessage 10; a name
        // inserted in the middle shifts those after it.
        RowId,
        Id,
        IsPlayer,
        Speaker,
        Content,
        Next,
        BankImpact,
        BankSummary,
        TeamMember,
        TeamValue,
        TeamMessage
    };

    TextEntity() = default;
    // The eleven parameters share one type, so two swapped arguments still compile and land in the
    // wrong fields; keep them in the order of Column.
    TextEntity(std::string rowid, std::string id, std::string isPlayer, std::string speaker,
               std::string content, std::string next, std::string bankI, std::string bankS,
               std::string teamMember, std::string teamValue, std::string teamMessage)
        : _rowId(std::move(rowid)),
          _id(std::move(id)),
          _IsPlayer(std::move(isPlayer)),
          _Speaker(std::move(speaker)),
          _Content(std::move(content)),
          _Next(std::move(next)),
          _BankImpact(std::move(bankI)),
          _BankSummary(std::move(bankS)),
          _TeamMember(std::move(teamMember)),
          _TeamValue(std::move(teamValue)),
          _TeamMessage(std::move(teamMessage)) {}
};

}  // namespace DataBank
