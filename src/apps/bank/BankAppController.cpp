/*
 * Moves bank history from the database into BankDataManager, and from there onto the screen
 * through BankOperations. Loading and drawing are separate steps: the Request methods change only
 * the loaded list, and ShowActivity draws whatever is loaded at that moment. Code that reloads
 * while the app is open must call ShowActivity afterwards for the change to be seen.
 */
#include "apps/bank/BankAppController.h"

#include <algorithm>
#include <string>

#include "apps/bank/BankDataManager.h"
#include "apps/bank/BankOperations.h"
#include "database/AppDataManager.h"
#include "database/StoryCalendar.h"
#include "host/Instance.h"
#include "notifications/NotificationController.h"
#include "shell/Money.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "story/Profile.h"

using Protocol = AppDataManager::Protocol;

void BankAppController::Init() {
    if (BankOperations) BankOperations->DrawLabel();
    RequestLatestBankActivities();
}

void BankAppController::OnShowBeforeTransition() {
    if (BankOperations) BankOperations->onShow();
    ShowActivity();
    // Taken before looking for a controller, so the count is taken even when there is none to hide
    // banners.
    const int counted = TakeNotificationCount();
    if (auto* banners = host::Find<NotificationController>()) banners->HideCounted(Utility::Bank, counted);
}

void BankAppController::RequestLatestBankActivities() {
    auto rows =
        AppDataManager::RequestData(Protocol::BANK_GET_LATEST, {std::to_string(ActivitiesObtainedCount)});
    if (BankDataManager && rows)
        BankDataManager->AcquiredLatestBankActivity(AppDataManager::Cast<BankDataDesc>(*rows));
}

void BankAppController::RequestActivitiesFromIndex(int fromIndex) {
    auto rows = AppDataManager::RequestData(
        Protocol::BANK_GET_FROM_INDEX, {std::to_string(fromIndex), std::to_string(ActivitiesObtainedCount)});
    if (BankDataManager && rows)
        BankDataManager->AppendPreviousBankActivity(AppDataManager::Cast<BankDataDesc>(*rows));
}

void BankAppController::ShowActivity() {
    if (!BankOperations) return;
    BankOperations->ClearBankActList();
    if (BankDataManager) {
        const auto stamps = DataBank::StoryCalendar::Stamps("BankHistory");
        // The loaded list is oldest first and each entry goes to the end of the view, so walking
        // backwards shows the newest first.
        for (int i = BankDataManager->GetBankActivityCount() - 1; i >= 0; --i) {
            const BankDataManager::BankActivity* a = BankDataManager->GetBankActivity(i);
            BankOperations->showActivity(
                a->activitySummary, a->amount,
                StoryClock::StampAs(stamps, std::to_string(a->indexInDatabase), StoryTime::ShortDate));
        }
    }
    BankOperations->ShowGraph(BalancePoints());
}

// Gathers newest to oldest, adds the initial balance last, then reverses: loaded balances 30 and
// 50 with an initial 20 are gathered as 50, 30, 20 and returned as 20, 30, 50. With nothing loaded
// there is still one point.
std::vector<float> BankAppController::BalancePoints() const {
    std::vector<float> points;
    if (BankDataManager)
        for (int i = BankDataManager->GetBankActivityCount() - 1; i >= 0; --i)
            points.push_back(float(Money::Dollars(BankDataManager->GetBankActivity(i)->balance)));
    const Profile* profile = host::Find<Profile>();
    points.push_back(profile ? float(Money::Dollars(profile->defaultBankAmt())) : 0.f);
    std::reverse(points.begin(), points.end());
    return points;
}
