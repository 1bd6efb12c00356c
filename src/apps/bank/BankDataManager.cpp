/*
 * Turns database rows into typed bank activities and hands them to the shared ActivityList
 * helpers, which either replace the loaded list or extend it.
 */
#include "apps/bank/BankDataManager.h"

#include "shell/ActivityList.h"
#include "shell/Money.h"

const BankDataManager::BankActivity* BankDataManager::GetBankActivity(int index) const {
    return ActivityList::At(BankingData, index);
}

// The text amounts are parsed here, so a malformed one throws during conversion, before an
// activity exists.
BankDataManager::BankActivity BankDataManager::FromRow(const BankDataDesc& row) {
    return BankActivity(Money::Parse(row.amount), row.activitySummary, Money::Parse(row.balance), row.id());
}

void BankDataManager::AcquiredLatestBankActivity(const BankDataList& rows) {
    ActivityList::Replace(BankingData, rows, &FromRow);
}

void BankDataManager::AppendPreviousBankActivity(const BankDataList& rows) {
    ActivityList::AppendUnknown(BankingData, rows, &FromRow);
}
