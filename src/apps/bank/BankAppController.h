#pragma once
#include <memory>
#include <vector>

#include "shell/AppController.h"

class BankDataManager;
class BankOperations;

// The bank app's controller: loads pages of bank history into the data manager. Bank content has
// no story nodes of its own; changes arrive through BankOperations.
class BankAppController : public AppController {
public:
    static inline BankAppController* Instance = nullptr;

    // Set in the scene.
    ::BankOperations* BankOperations = nullptr;
    ::BankDataManager* BankDataManager = nullptr;
    // Rows per request. The balance sums only what is loaded, so this must cover a playthrough.
    int ActivitiesObtainedCount = 1000;
    // AmountChange banners pushed since the app was last opened; also the next banner's identifier.
    int NotificationCount = 0;

    void Init() override;
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>&) override {}
    void OnShow() override {}
    void OnHide() override {}
    void OnShowBeforeTransition() override;

    // The newest page, newest first from the database, kept oldest first.
    void RequestLatestBankActivities();
    // Up to a page of rows older than row id fromIndex. Nothing calls it; a control may.
    void RequestActivitiesFromIndex(int fromIndex);
    // Rebuilds the list and the graph from the loaded activities.
    void ShowActivity();

    // The graph's points: the initial balance, then the balance after each loaded activity, oldest
    // to newest.
    std::vector<float> BalancePoints() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
