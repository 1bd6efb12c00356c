#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One bank history row: id is its BankHistory row id; the numbers stay the stored texts.
class BankDataDesc : public AppDataManager::DataDesc {
public:
    BankDataDesc(int index, std::string amount, std::string activitySummary, std::string balance)
        : DataDesc(index),
          amount(std::move(amount)),
          activitySummary(std::move(activitySummary)),
          balance(std::move(balance)) {}

    std::string amount, activitySummary, balance;

    using Comparation = IndexComparation<BankDataDesc, &DataDesc::id>;
};
