#include "apps/circle/TeamDataManager.h"

#include <algorithm>

#include "shell/NumberText.h"

const TeamDataManager::TeamActivity* TeamDataManager::GetTeamActivity(int index) const {
    if (index < 0 || index >= GetTeamActivityCount()) return nullptr;
    return &TeamData[size_t(index)];
}

TeamDataManager::TeamActivity TeamDataManager::FromRow(const TeamDataDesc& row) {
    return TeamActivity(row.member, DataBank::ParseFloat(row.value), row.message, row.id());
}

void TeamDataManager::Sort() {
    std::stable_sort(TeamData.begin(), TeamData.end(), TeamActivity::Comparation::Instance());
}

void TeamDataManager::AcquiredLatestTeamActivity(const TeamDataList& rows) {
    std::vector<TeamActivity> loaded;
    loaded.reserve(rows.size());
    for (const auto& row : rows) loaded.push_back(FromRow(*row));
    TeamData = std::move(loaded);
    Sort();
}

void TeamDataManager::AppendPreviousTeamActivity(const TeamDataList& rows) {
    for (const auto& row : rows) {
        bool known = std::any_of(TeamData.begin(), TeamData.end(),
                                 [&](const TeamActivity& a) { return a.indexInDatabase == row->id(); });
        if (!known) TeamData.push_back(FromRow(*row));
    }
    Sort();
}
