#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One circle row: a member (id is Team.ID) or an activity (id is the TeamHistory row id).
class TeamDataDesc : public AppDataManager::DataDesc {
public:
    TeamDataDesc(int index, std::string member, std::string value, std::string message)
        : DataDesc(index), member(std::move(member)), value(std::move(value)), message(std::move(message)) {}

    std::string member, value, message;

    using Comparation = IndexComparation<TeamDataDesc, &DataDesc::id>;
};
