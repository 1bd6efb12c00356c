/*
 * Converts circle history rows into activities, reducing each value to its sign, and leaves
 * replacing or extending the loaded list to the shared ActivityList helpers.
 */
#include "apps/circle/TeamDataManager.h"

#include "shell/ActivityList.h"
#include "shell/NumberText.h"

const TeamDataManager::TeamActivity* TeamDataManager::GetTeamActivity(int index) const {
    return ActivityList::At(TeamData, index);
}

TeamDataManager::TeamActivity TeamDataManager::FromRow(const TeamDataDesc& row) {
    // Only the sign has a meaning: join, leave or only speak.
    const double value = DataBank::ParseNumber(row.value);
    // The two comparisons subtract to 1, 0 or -1: 2.5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
    return TeamActivity(row.member, (value > 0) - (value < 0), row.message, row.id());
}

void TeamDataManager::AcquiredLatestTeamActivity(const TeamDataList& rows) {
    ActivityList::Replace(TeamData, rows, &FromRow);
}

void TeamDataManager::AppendPreviousTeamActivity(const TeamDataList& rows) {
    ActivityList::AppendUnknown(TeamData, rows, &FromRow);
}
