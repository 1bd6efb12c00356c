/*
 * Runs the reply callback of one loaded text message and checks what it leaves in the database,
 * the saved state file and the profile. The rows go in before Init and Fetch, which work from
 * them, and the bank and team controllers with their data managers are attached before the
 * callback is invoked, so that its money and member changes have somewhere to land.
 */
#include "LoaderFixture.h"
#include "apps/bank/BankAppController.h"
#include "apps/bank/BankDataManager.h"
#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamDataManager.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "story/Profile.h"

namespace {

using Table = testing_support::FixtureDb::Table;

// The listeners a loaded callback carries, run for real: each finds its own argument and applies
// its change exactly once.
TEST_F(LoaderTest, RunningALoadedCallbackAppliesEachOfItsChangesOnce) {
    // The opening 100 less the message's 20 gives the Balance of 80 in BankHistory, while
    // getAmountInBank reports the same sum in hundredths, as 8000. Bea starts outside TeamMember,
    // so her place in the final list comes from the callback.
    db.Insert("Profile", {"ID", "InitialBank", "TeamMember", "Cluster"}, {{1, "100", "Ann", "1"}});
    db.Insert("Team", {{2, "Bea", 1, ""}});
    AddSituation(3, "Text", "t1");
    AddText({.id = "t1",
             .next = "End",
             .bankImpact = "-20",
             .bankSummary = "Rent",
             .teamMember = "2",
             .teamValue = "1",
             .teamMessage = "Bea joins"});

    host::Prefs::SetInt("Profile", 1);
    profile->Init();
    progress->Init();
    auto* bankApp = modules->AddComponent<BankAppController>();
    bankApp->BankDataManager = modules->AddComponent<BankDataManager>();
    auto* teamApp = modules->AddComponent<TeamAppController>();
    teamApp->TeamDataManager = modules->AddComponent<TeamDataManager>();

    auto node = Fetch<TextMsgObj>(1, 3);
    ASSERT_TRUE(node);
    progress->RegisterToCurrentState(*node);
    node->nextText[0]->CallbackFuntion.Invoke();

    EXPECT_EQ(host::Storage::ReadAllText(StateLoadingModule::FilePath()), R"({"AppExeIdList":[]})");
    EXPECT_EQ(db.Rows("SELECT Activity, BankImpact, Balance FROM BankHistory"),
              (Table{{"Rent", "-20", "80"}}));
    EXPECT_EQ(db.Rows("SELECT Member, Value, Message FROM TeamHistory"), (Table{{"Bea", "1", "Bea joins"}}));
    EXPECT_EQ(db.Value("SELECT IsDone FROM Situation WHERE ID = 3"), "True");
    EXPECT_EQ(profile->getAmountInBank(), 8000);
    EXPECT_EQ(profile->getTeamMembers(), (std::vector<std::string>{"Ann", "Bea"}));
}

}  // namespace
