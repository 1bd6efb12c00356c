#pragma once
#include <string>

namespace DataBank {

// One circle row: a catalogue member or a circle history row.
class TeamEntity {
public:
    std::string _id, _member, _value, _message;

    TeamEntity() = default;
    TeamEntity(std::string id, std::string member, std::string value, std::string message)
        : _id(std::move(id)),
          _member(std::move(member)),
          _value(std::move(value)),
          _message(std::move(message)) {}
};

}  // namespace DataBank
