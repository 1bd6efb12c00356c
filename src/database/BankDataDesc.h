#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One bank history row: id is its BankHistory row id; the numbers stay the stored texts.
class BankDataDesc : public AppDataManager::DataDesc {
public:
    BankDataDesc(int index, std::string amount_, std::string activitySummary_, std::string balance_)
        : DataDesc(index),
          amount(std::move(amount_)),
          activitySummary(std::move(activitySummary_)),
          balance(std::move(balance_)) {}

    std::string amount, activitySummary, balance;

    using Comparation = IndexComparation<BankDataDesc, &DataDesc::id>;
};
