#pragma once
#include <vector>

#include "host/Instance.h"
#include "shell/ActivityAppController.h"

class BankDataManager;
class BankOperations;

// The bank app's controller: loads pages of bank history into the data manager. Changes arrive
// through BankOperations, each with an AmountChange banner; the balance sums the loaded page.
class BankAppController : public host::SingleInstance<BankAppController, ActivityAppController> {
public:
    // Set in the scene.
    ::BankOperations* BankOperations = nullptr;
    ::BankDataManager* BankDataManager = nullptr;

    void Init() override;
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
};
