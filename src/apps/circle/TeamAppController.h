#pragma once
#include "host/Instance.h"
#include "shell/ActivityAppController.h"

class TeamDataManager;
class TeamOperations;

// The circle app's controller: loads pages of circle history into the data manager. Activities
// arrive through TeamOperations, each with a NewTeam banner; membership counts the loaded page.
class TeamAppController : public host::SingleInstance<TeamAppController, ActivityAppController> {
public:
    // Set in the scene.
    ::TeamOperations* TeamOperations = nullptr;
    ::TeamDataManager* TeamDataManager = nullptr;

    void Init() override;
    void OnShowBeforeTransition() override;

    // The newest page of circle history, kept oldest first.
    void RequestLatestTeamActivities();
    // Passed on as the circle protocol's member page. Nothing calls it; a control may.
    void RequestActivitiesFromIndex(int fromIndex);
    // Redraws the member line and the feed.
    void ShowTeamActivities();
};
