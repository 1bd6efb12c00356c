/*
 * Loads circle history into TeamDataManager and draws it through TeamOperations. The Request
 * methods change only the loaded list; ShowTeamActivities rebuilds the view from that list and
 * from the profile's current members. It runs when the app opens, and TeamOperations calls it
 * again after a change while the app is showing.
 */
#include "apps/circle/TeamAppController.h"

#include <string>

#include "apps/circle/TeamDataManager.h"
#include "apps/circle/TeamOperations.h"
#include "database/AppDataManager.h"
#include "database/StoryCalendar.h"
#include "host/Instance.h"
#include "notifications/NotificationController.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "story/Profile.h"

using Protocol = AppDataManager::Protocol;

void TeamAppController::Init() { RequestLatestTeamActivities(); }

void TeamAppController::OnShowBeforeTransition() {
    const int counted = TakeNotificationCount();
    if (auto* banners = host::Find<NotificationController>()) banners->HideCounted(Utility::Team, counted);
    // Opening the app empties the record of changes that TeamOperations has been adding to as they
    // arrived.
    if (TeamOperations) TeamOperations->teamHistory.clear();
    ShowTeamActivities();
}

void TeamAppController::RequestLatestTeamActivities() {
    auto rows =
        AppDataManager::RequestData(Protocol::TEAM_ACT_GET_LATEST, {std::to_string(ActivitiesObtainedCount)});
    // Without rows or a data manager, the list already loaded is kept.
    if (TeamDataManager && rows)
        TeamDataManager->AcquiredLatestTeamActivity(AppDataManager::Cast<TeamDataDesc>(*rows));
}

void TeamAppController::RequestActivitiesFromIndex(int fromIndex) {
    auto rows = AppDataManager::RequestData(
        Protocol::TEAM_GET_FROM_INDEX, {std::to_string(fromIndex), std::to_string(ActivitiesObtainedCount)});
    if (TeamDataManager && rows)
        TeamDataManager->AppendPreviousTeamActivity(AppDataManager::Cast<TeamDataDesc>(*rows));
}

void TeamAppController::ShowTeamActivities() {
    if (!TeamOperations) return;
    // Old entries go first, since addMessage only appends and a redraw would otherwise show them
    // twice.
    TeamOperations->ClearMessage();
    const Profile* profile = host::Find<Profile>();
    TeamOperations->showMembers(profile ? profile->getTeamMembers() : std::vector<std::string>{});
    // Every activity gets an entry, whether it joins, leaves or only sends a message.
    if (TeamDataManager) {
        const auto stamps = DataBank::StoryCalendar::Stamps("TeamHistory");
        // Backwards through an oldest-first list, so the newest activity becomes the first entry.
        for (int i = TeamDataManager->GetTeamActivityCount() - 1; i >= 0; --i) {
            const TeamDataManager::TeamActivity* a = TeamDataManager->GetTeamActivity(i);
            TeamOperations->addMessage(
                a->member, a->message, int(a->value),
                StoryClock::StampAs(stamps, std::to_string(a->indexInDatabase), StoryTime::ShortDate));
        }
    }
}
