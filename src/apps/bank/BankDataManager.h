#pragma once
#include <memory>
#include <string>
#include <vector>

#include "database/BankDataDesc.h"
#include "database/Comparation.h"
#include "host/Component.h"
#include "shell/Money.h"

// The bank activities loaded from history, oldest first. The balance is never stored: it is the
// profile's initial balance plus these amounts.
class BankDataManager : public host::Component {
public:
    using BankDataDesc = ::BankDataDesc;
    using BankDataList = std::vector<std::shared_ptr<BankDataDesc>>;

    class BankActivity {
    public:
        BankActivity(Money::Cents amount_, std::string activitySummary_, Money::Cents balance_, int index)
            : amount(amount_),
              activitySummary(std::move(activitySummary_)),
              indexInDatabase(index),
              balance(balance_) {}

        Money::Cents amount;
        std::string activitySummary;
        int indexInDatabase;   // the BankHistory row id: later rows have larger ids
        Money::Cents balance;  // the balance after this change, as written then

        using Comparation = IndexComparation<BankActivity, &BankActivity::indexInDatabase>;
    };

    std::vector<BankActivity> BankingData;

    int GetBankActivityCount() const { return int(BankingData.size()); }
    // Null when the index is outside the loaded activities.
    const BankActivity* GetBankActivity(int index) const;

    // Replaces what is loaded with these rows. Amounts and balances that are not numbers throw, and
    // the list is then left as it was.
    void AcquiredLatestBankActivity(const BankDataList& rows);
    // Adds older rows, skipping any already loaded.
    void AppendPreviousBankActivity(const BankDataList& rows);

private:
    static BankActivity FromRow(const BankDataDesc& row);
};
