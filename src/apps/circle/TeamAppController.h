#pragma once
#include <memory>

#include "shell/AppController.h"

class TeamDataManager;
class TeamOperations;

// The circle app's controller: loads pages of circle history into the data manager. Circle content
// has no story nodes of its own; activities arrive through TeamOperations.
class TeamAppController : public AppController {
public:
    static inline TeamAppController* Instance = nullptr;

    // Set in the scene.
    ::TeamOperations* TeamOperations = nullptr;
    ::TeamDataManager* TeamDataManager = nullptr;
    // Rows per request. Membership counts only what is loaded, so this must cover a playthrough.
    int ActivitiesObtainedCount = 1000;
    // NewTeam banners pushed since the app was last opened; also the next banner's identifier.
    int NotificationCount = 0;

    void Init() override;
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>&) override {}
    void OnShow() override {}
    void OnHide() override {}
    void OnShowBeforeTransition() override;

    // The newest page of circle history, kept oldest first.
    void RequestLatestTeamActivities();
    // Passed on as the circle protocol's member page. Nothing calls it; a control may.
    void RequestActivitiesFromIndex(int fromIndex);
    // Redraws the member line and the feed.
    void ShowTeamActivities();

protected:
    void Awake() override;
    void OnDestroy() override;
};
