/*
 * Sends twelve bank changes through the Profile on the whole phone, then opens the bank app,
 * scrolls its list and closes it again. Screenshots record the home screen before and after, the
 * graph and the list; the assertions cover only the balance and the counts behind those pictures.
 */
#include "PhoneLook.h"
#include "apps/bank/BankAppController.h"
#include "apps/bank/BankOperations.h"
#include "host/Object.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/ViewController.h"
#include "story/Profile.h"

namespace {

using testing_support::PhoneLook;

// A dozen of the story's own bank changes, from Dalia's $1100 down below zero and back.
const std::pair<const char*, const char*> kChanges[] = {
    {"-270", "Rent increase, $90 a month for three months"},
    {"-180", "Fewer visits this month (Saturday clients gone)"},
    {"-520", "Auto Care on 5th: tow and alternator"},
    {"-612", "Northfield Auto Insurance, full coverage"},
    {"-38", "Aquarium field trip (Teo)"},
    {"240", "Carmen’s laundromat: four Sunday mornings"},
    {"-64", "Inhaler for Mamá"},
    {"-318", "Eastbrook Gas & Electric, December bill"},
    {"150", "City winter relief, heating credit"},
    {"350", "Brightside: full-time sign-on bonus"},
    {"260", "Brightside: Northgate evening visits"},
    {"48", "January bus pass refunded"},
};

TEST_F(PhoneLook, TheBankAfterADozenChangesCrossingZero) {
    BankOperations* bank = BankOperations::Instance;
    ASSERT_NE(bank, nullptr);
    // The balance ends above zero, so the dip has to be noticed while the changes run. It comes
    // with the fourth: 1100 - 270 - 180 - 520 - 612 = -482.
    bool wentBelow = false;
    for (auto& [amount, summary] : kChanges) {
        Run(Profile::Instance->addBankActivityListener(), {amount, summary});
        wentBelow = wentBelow || Profile::Instance->getAmountInBank() < 0;
        host.runner.Frames(6);
    }
    ASSERT_TRUE(wentBelow);
    // In dollars, 1100 - 2002 spent + 1048 received = 146.
    EXPECT_EQ(Profile::Instance->getAmountInBank(), 14600);
    host.runner.RunFor(1);
    screen.Shot("bank_home.png");

    Open(Utility::Bank);
    screen.Shot("bank.png");
    EXPECT_EQ(bank->BankActList.size(), 12u);
    // Twelve balances after the changes plus the initial one.
    EXPECT_EQ(bank->graphLine->GetComponent<host::Polyline>()->positionCount(), 13);
    // A height above zero means the zero line is clear of the bottom edge.
    EXPECT_GT(bank->StencilBox->rect().height, 0);
    bank->activityContainer->gameObject()
        ->GetComponentInParent<host::ScrollRect>()
        ->SetVerticalNormalizedPosition(0);
    host.runner.Frames(2);
    screen.Shot("bank_list.png");

    ViewController::Instance->CloseAppWindow();
    host.runner.RunFor(1.5);
    screen.Shot("bank_home_after.png");
}

}  // namespace
