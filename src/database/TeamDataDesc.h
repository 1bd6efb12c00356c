#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One circle row: a member (id is Team.ID) or an activity (id is the TeamHistory row id).
class TeamDataDesc : public AppDataManager::DataDesc {
public:
    TeamDataDesc(int index, std::string member_, std::string value_, std::string message_)
        : DataDesc(index),
          member(std::move(member_)),
          value(std::move(value_)),
          message(std::move(message_)) {}

    std::string member, value, message;

    using Comparation = IndexComparation<TeamDataDesc, &DataDesc::id>;
};
