/*
 * Carries one bank row as plain text fields. All five constructor arguments are strings, so a
 * swapped pair, such as activity and impact, still compiles.
 */
#pragma once
#include <string>

namespace DataBank {

// One bank history row.
class BankEntity {
public:
    std::string _id, _sitID, _activity, _impact, _balance;

    BankEntity() = default;
    BankEntity(std::string id, std::string sitID, std::string activity, std::string impact,
               std::string balance)
        : _id(std::move(id)),
          _sitID(std::move(sitID)),
          _activity(std::move(activity)),
          _impact(std::move(impact)),
          _balance(std::move(balance)) {}
};

}  // namespace DataBank
