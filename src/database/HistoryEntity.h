#pragma once
#include <string>

namespace DataBank {

// One text history row.
class HistoryEntity {
public:
    std::string _id, _sitID;
    bool _isPlayer = true;  // only the exact text "False" marks a line as the contact's
    std::string _Speaker, _Content;

    HistoryEntity() = default;
    HistoryEntity(std::string id, std::string sitID, const std::string& isPlayer, std::string speaker,
                  std::string content)
        : _id(std::move(id)),
          _sitID(std::move(sitID)),
          _isPlayer(isPlayer != "False"),
          _Speaker(std::move(speaker)),
          _Content(std::move(content)) {}
};

}  // namespace DataBank
