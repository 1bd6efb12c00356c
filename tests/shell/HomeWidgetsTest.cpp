/*
 * Checks the home screen's bank and circle widgets by building them from bare host objects and
 * reading back bar size, colour, arrows and label text. The fixture makes a new bank widget for
 * each test. Two tests call it directly; the third runs frames until the widgets have found their
 * apps and then sends amounts through the bank app's event list.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "apps/bank/BankOperations.h"
#include "apps/bank/PersistBankNotifi.h"
#include "apps/circle/PersistTeamNotifi.h"
#include "apps/circle/TeamOperations.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace {

const host::Color kOk = host::Color::Hex(0x8C96A4), kReach = host::Color::Hex(0x17A05D),
                  kBelow = host::Color::Hex(0xE1473D);

struct HomeWidgetsTest : testing::Test {
    testing_support::HostFixture host;
    PersistBankNotifi* bank = nullptr;
    host::Object *up = nullptr, *down = nullptr, *fill = nullptr;

    void SetUp() override {
        host::Object* widget = host::Object::Create("BankWidget");
        host::Object* track = host::Object::Create("Track", widget);
        track->transform()->SetSizeDelta({56, 350});
        fill = host::Object::Create("Fill", track);
        fill->transform()->SetAnchors({0, 0}, {1, 0});
        fill->transform()->SetPivot({0.5f, 0});
        fill->transform()->SetSizeDelta({0, 10});
        fill->AddComponent<host::Image>();
        up = host::Object::Create("Up", widget);
        down = host::Object::Create("Down", widget);
        bank = widget->AddComponent<PersistBankNotifi>();
        bank->UpArrow = up;
        bank->DownArrow = down;
        bank->Mask = fill->transform();
        bank->MaskParent = track->transform();
        // In dollars, while balances arrive in cents: 25000 cents is $250, half of this range.
        bank->range = 500;
        bank->Ok = kOk;
        bank->Reach = kReach;
        bank->Below = kBelow;
    }
};

TEST_F(HomeWidgetsTest, TheBankBarGrowsFromItsMiddleByTheBalanceInTheBalancesColour) {
    struct Case {
        Money::Cents balance;
        float height;
        host::Color colour;
    } cases[] = {{-100000, 175, kBelow}, {-50000, 175, kBelow}, {-25000, 87.5f, kBelow}, {0, 0, kOk},
                 {25000, 87.5f, kReach}, {50000, 175, kReach},  {100000, 175, kReach}};  // full at the range
    // The longest bar is half of the 350 track: 25000 cents gives 250 / 500 * 175 = 87.5, and
    // 100000 is held at 175. One widget serves all rows, so a colour left over from the row before
    // would show.
    for (auto& c : cases) {
        SCOPED_TRACE(c.balance);
        bank->ShowBalance(c.balance);
        EXPECT_FLOAT_EQ(fill->transform()->rect().height, c.height);
        EXPECT_FLOAT_EQ(fill->transform()->rect().width, 56);
        EXPECT_EQ(fill->GetComponent<host::Image>()->color(), c.colour);
    }
}

TEST_F(HomeWidgetsTest, TheBankArrowShowsTheDirectionOfTheLastChangeAndNoneForZero) {
    host.runner.Frame();
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    struct Case {
        Money::Cents amount;
        bool up, down;
    } cases[] = {{2500, true, false}, {-350, false, true}, {0, false, false}};
    // The order matters: zero follows a loss, so it must also put out the down arrow that is still
    // lit.
    for (auto& c : cases) {
        bank->updateAmount(c.amount);
        EXPECT_EQ(up->activeSelf(), c.up) << c.amount;
        EXPECT_EQ(down->activeSelf(), c.down) << c.amount;
    }
}

TEST_F(HomeWidgetsTest, WidgetsWaitForTheirAppsAndThenFollowItsEvents) {
    auto* circle = host::Object::Create("CircleWidget")->AddComponent<PersistTeamNotifi>();
    circle->memberCount = host::Object::Create("Count", circle->gameObject())->AddComponent<host::Label>();
    host.runner.Frames(3);
    EXPECT_EQ(circle->memberCount->text(), "");  // no circle app yet
    auto* bankOps = host::Object::Create("BankApp")->AddComponent<BankOperations>();
    auto* teamOps = host::Object::Create("TeamApp")->AddComponent<TeamOperations>();
    host.runner.Frames(2);
    // Exactly one handler each, although several frames have run: a widget that subscribed again
    // on a later frame would handle each change twice.
    ASSERT_EQ(bankOps->OnBankAmountUpdated.size(), 1u);
    ASSERT_EQ(teamOps->OnTeamMemberUpdated.size(), 1u);
    EXPECT_EQ(circle->memberCount->text(), "0");
    for (auto& fn : bankOps->OnBankAmountUpdated) fn(-12);
    EXPECT_TRUE(down->activeSelf());
    // A widget that is gone is not reached any more.
    host::DestroyImmediate(bank->gameObject());
    // No value is checked here; the calls just have to return without touching the destroyed
    // widget. The fixture's bank pointer dangles from here on.
    for (auto& fn : bankOps->OnBankAmountUpdated) fn(5);
}

}  // namespace
