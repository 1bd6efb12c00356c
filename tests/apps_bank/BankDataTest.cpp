/*
 * Tests the data behind the bank app without looking at its widgets. The first test hands pages of
 * rows straight to BankDataManager; the others send changes through the Profile and check the
 * BankHistory table, the listeners and the balance. Amounts arrive as dollar text or as cents and
 * are stored as dollar text, starting from a balance of $100.
 */
#include <memory>
#include <stdexcept>

#include "AppsDataFixture.h"

namespace {

using Table = testing_support::FixtureDb::Table;
using Rows = BankDataManager::BankDataList;

std::shared_ptr<BankDataDesc> Row(int id, const char* amount, const char* summary, const char* balance) {
    return std::make_shared<BankDataDesc>(id, amount, summary, balance);
}

// The ids are left in list order, so comparing them checks the sorting as well as the content.
std::vector<int> Ids(const BankDataManager& m) {
    std::vector<int> ids;
    for (const auto& a : m.BankingData) ids.push_back(a.indexInDatabase);
    return ids;
}

TEST_F(AppsDataTest, BankActivitiesAreKeptOldestFirstWithoutRepeats) {
    // The page comes newest first and is kept the other way round. GetBankActivity takes a
    // position in that list, not a database id, and "10.5" becomes 1050 cents.
    bankData->AcquiredLatestBankActivity({Row(7, "-5", "Lunch", "95"), Row(5, "10.5", "Gift", "110.5")});
    EXPECT_EQ(Ids(*bankData), (std::vector<int>{5, 7}));
    const auto* gift = bankData->GetBankActivity(0);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->amount, 1050);
    EXPECT_EQ(gift->balance, 11050);
    EXPECT_EQ(gift->activitySummary, "Gift");
    // One past the end and a negative position both give null.
    EXPECT_EQ(bankData->GetBankActivity(2), nullptr);
    EXPECT_EQ(bankData->GetBankActivity(-1), nullptr);

    // Row 5 is known already and is skipped, while row 2 is older and goes in front.
    bankData->AppendPreviousBankActivity({Row(5, "999", "again", "0"), Row(2, "1", "Old", "100")});
    EXPECT_EQ(Ids(*bankData), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(bankData->GetBankActivity(1)->amount, 1050);  // the loaded row was not replaced

    // A page that does not parse leaves what was loaded.
    EXPECT_THROW(bankData->AcquiredLatestBankActivity({Row(9, "lots", "x", "1")}), std::invalid_argument);
    // This call replaces the list when it succeeds, so the bad amount has to throw before the old
    // rows are dropped.
    EXPECT_EQ(Ids(*bankData), (std::vector<int>{2, 5, 7}));

    bankData->AcquiredLatestBankActivity({Row(8, "1", "New", "101")});
    EXPECT_EQ(Ids(*bankData), (std::vector<int>{8}));  // replaced, not merged
}

TEST_F(AppsDataTest, BankChangeIsWrittenReloadedAndAnnounced) {
    std::vector<Money::Cents> heard;
    bank->OnBankAmountUpdated.push_back([&](Money::Cents amt) { heard.push_back(amt); });

    Run(profile->addBankActivityListener(), {"-20.5", "Groceries"});
    Run(profile->addBankActivityListener(), {"10", "Refund"});

    EXPECT_EQ(db.Rows("SELECT SitID, Activity, BankImpact, Balance FROM BankHistory ORDER BY rowid"),
              (Table{{"", "Groceries", "-20.5", "79.5"}, {"", "Refund", "10", "89.5"}}));
    // Listeners get the change, not the new balance.
    EXPECT_EQ(heard, (std::vector<Money::Cents>{-2050, 1000}));
    EXPECT_EQ(bankData->GetBankActivityCount(), 2);
    EXPECT_EQ(profile->getAmountInBank(), 8950);
    // The initial balance comes first, so there is one point more than there are activities.
    EXPECT_EQ(bankApp->BalancePoints(), (std::vector<float>{100.f, 79.5f, 89.5f}));
}

TEST_F(AppsDataTest, BadBankArgumentsAreLoggedAndDropped) {
    struct Case {
        std::vector<std::string> arg;
        const char* line;
    };
    const Case cases[] = {
        {{"5"}, "Length of the incoming array is not 2"},
        {{"5", "a", "b"}, "Length of the incoming array is not 2"},
        {{"five", "a"}, "not a number: \"five\""},
        {{"", "a"}, "not a number: \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Two cases expect the same message, so a line left from the case before could pass for
        // the new one.
        log.Clear();
        Run(profile->addBankActivityListener(), c.arg);
        EXPECT_TRUE(log.HasError(c.line));
    }
    log.Clear();
    profile->addBankActivity(EventData{});  // no argument recorded for this listener at all
    EXPECT_TRUE(log.HasError("No bank change was given"));
    // None of the rejected changes may leave a row behind.
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM BankHistory"), "0");
}

TEST_F(AppsDataTest, TheEndingsHelpGoesThroughTheSameWay) {
    // 4 * 55 = 220 cents, stored as "2.2", which takes the balance from 100 to 102.2.
    profile->ChangeBalance(4 * 55, "Help from your circle: each member chipped in", false);
    EXPECT_EQ(db.Rows("SELECT Activity, BankImpact, Balance FROM BankHistory"),
              (Table{{"Help from your circle: each member chipped in", "2.2", "102.2"}}));
    EXPECT_EQ(profile->getAmountInBank(), 10220);
}

}  // namespace
