/*
 * Holds one e-mail row as plain text fields, with an enumeration that gives each column's position
 * for reading a row by index.
 */
#pragma once
#include <cstddef>
#include <string>

namespace DataBank {

// One row of Mail, or one e-mail history row to write.
class MailEntity {
public:
    // The insert in LocalDb writes only the first six of these; the others play no part in an
    // e-mail history row.
    std::string _id, _sitID, _isPlayer, _speaker, _subject, _content, _option, _next, _bankImpact,
        _bankSummary, _teamMember, _teamValue, _teamMessage;

    // The table's columns, in order.
    enum Column : size_t {
        // Counting starts at 0, so BankImpact is 8. Inserting or moving an entry shifts the
        // positions after it away from the table.
        Id,
        SitId,
        IsPlayer,
        Speaker,
        Subject,
        Content,
        Option,
        Next,
        BankImpact,
        BankSummary,
        TeamMember,
        TeamValue,
        TeamMessage
    };

    MailEntity() = default;
    // All thirteen parameters are strings, so two swapped arguments still compile; keep them in
    // column order.
    MailEntity(std::string id, std::string sitID, std::string isPlayer, std::string speaker,
               std::string subject, std::string content, std::string option, std::string next,
               std::string bankImpact, std::string bankSummary, std::string teamMember, std::string teamValue,
               std::string teamMessage)
        : _id(std::move(id)),
          _sitID(std::move(sitID)),
          _isPlayer(std::move(isPlayer)),
          _speaker(std::move(speaker)),
          _subject(std::move(subject)),
          _content(std::move(content)),
          _option(std::move(option)),
          _next(std::move(next)),
          _bankImpact(std::move(bankImpact)),
          _bankSummary(std::move(bankSummary)),
          _teamMember(std::move(teamMember)),
          _teamValue(std::move(teamValue)),
          _teamMessage(std::move(teamMessage)) {}
};

}  // namespace DataBank
