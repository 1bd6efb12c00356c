#include "apps/bank/BankDataManager.h"

#include <algorithm>

#include "shell/NumberText.h"

const BankDataManager::BankActivity* BankDataManager::GetBankActivity(int index) const {
    if (index < 0 || index >= GetBankActivityCount()) return nullptr;
    return &BankingData[size_t(index)];
}

BankDataManager::BankActivity BankDataManager::FromRow(const BankDataDesc& row) {
    return BankActivity(DataBank::ParseFloat(row.amount), row.activitySummary,
                        DataBank::ParseFloat(row.balance), row.id());
}

void BankDataManager::Sort() {
    std::stable_sort(BankingData.begin(), BankingData.end(), BankActivity::Comparation::Instance());
}

void BankDataManager::AcquiredLatestBankActivity(const BankDataList& rows) {
    std::vector<BankActivity> loaded;
    loaded.reserve(rows.size());
    for (const auto& row : rows) loaded.push_back(FromRow(*row));
    BankingData = std::move(loaded);
    Sort();
}

void BankDataManager::AppendPreviousBankActivity(const BankDataList& rows) {
    for (const auto& row : rows) {
        bool known = std::any_of(BankingData.begin(), BankingData.end(),
                                 [&](const BankActivity& a) { return a.indexInDatabase == row->id(); });
        if (!known) BankingData.push_back(FromRow(*row));
    }
    Sort();
}
