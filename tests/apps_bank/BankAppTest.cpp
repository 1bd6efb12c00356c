/*
 * Tests the bank app at two levels: the arithmetic of ScaleFor alone, then the built scene over a
 * real Profile. In the scene tests a change enters through the profile's bank listener or
 * ChangeBalance and is looked for in the list entries, the graph line and the balance label. While
 * the app is closed, changes are drawn by OnShowBeforeTransition; once it is marked as shown, they
 * have to appear at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "apps/bank/BankAppController.h"
#include "apps/bank/BankOperations.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "layouts/BankAppLayout.h"
#include "shell/Transcript.h"
#include "story/AppCallbackEvent.h"
#include "story/DbBehaviourModule.h"
#include "story/Profile.h"

namespace {

using Lines = std::vector<std::string>;

// Each expected span is ySepCount - 1 units, and the units agree with dividing the range, zero
// included, by ySepCount - 3 and rounding up. For -500 and 200 that is 700 / 4 = 175, expected as
// 180. Then -500 / 180 truncates to -2, one unit further down gives -3 * 180 = -540, and six units
// make 1080.
TEST(BankGraphScale, TheRangeCoversThePointsAndZeroInWholeUnits) {
    struct Case {
        int ySepCount;
        std::vector<float> points;
        int unit;
        float bottom, span;
    } cases[] = {
        {7, {0, 1000}, 250, -250, 1500},    // spare 2: one unit below zero
        {7, {100, 120}, 30, -30, 180},      // all positive: zero still inside, one unit up
        {7, {-500, 200}, 180, -540, 1080},  // the base truncates toward zero
        {7, {1100, 830, 310, -482.5f}, 400, -800, 2400},
        {7, {0}, 1, -3, 6},                 // nothing to spread: zero in the middle
        {7, {3}, 1, -1, 6},                 // m 0.075: unit 1
        {7, {5}, 5, -10, 30},               // m 0.125: unit 5
        {4, {0, 1000}, 1000, -1000, 3000},  // the fewest grid lines allowed
        // The widest ledger the game takes, $10,000,000 either way: whole units, no overflow.
        {7, {-10000000, 10000000}, 5000000, -15000000, 30000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.points) + " with " + std::to_string(c.ySepCount));
        BankOperations::GraphScale s = BankOperations::ScaleFor(c.points, c.ySepCount);
        EXPECT_EQ(s.unit, c.unit);
        EXPECT_FLOAT_EQ(s.bottom, c.bottom);
        EXPECT_FLOAT_EQ(s.span, c.span);
        for (float p : c.points) {
            // The bottom must lie strictly below zero as well as below the point, so an
            // all-positive graph still shows its zero line. The top may touch a point.
            EXPECT_LT(s.bottom, std::min(p, 0.f));
            EXPECT_GE(s.bottom + s.span, p);
        }
    }
    // Three grid lines would leave ySepCount - 3 = 0 units for the range, so an exception is
    // expected instead of a scale.
    EXPECT_THROW(BankOperations::ScaleFor({0, 1000}, 3), std::invalid_argument);
}

// The bank app's real scene over a profile with $100 and no history yet.
class BankAppTest : public testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so the host outlives the
    // database and the log capture.
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    testing_support::LogCapture log;
    BankAppController* app = nullptr;
    BankOperations* bank = nullptr;
    Profile* profile = nullptr;

    // The Profile row and the Prefs entry are in place before Profile::Init, and one frame runs
    // before the Instance pointers are read. A fatal failure here keeps the test body from
    // running, so the tests use app and bank without checking them again.
    void SetUp() override {
        host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
        host::Object* play = host::Object::Create("Play");
        play->AddComponent<DbBehaviourModule>();
        profile = play->AddComponent<Profile>();
        db.Insert("Profile", {"ID", "InitialBank", "TeamMember", "Cluster"}, {{1, "100", "", "1"}});
        host::Prefs::SetInt("Profile", 1);
        profile->Init();
        RegisterBankAppScene();
        host::SceneManager::BuildNow("BankApp", true);
        host.runner.Frame();
        app = BankAppController::Instance;
        bank = BankOperations::Instance;
        ASSERT_TRUE(app && bank);
    }

    // Sends a change the way a story callback does. The argument order is amount, then summary,
    // and the amount is dollars as text: "25.5" is $25.50.
    void Change(const std::string& amount, const std::string& summary) {
        AppCallbackEvent event;
        event.AddListener(profile->addBankActivityListener(), std::vector<std::string>{amount, summary});
        event.Invoke();
    }

    // The list, top first, as "summary up" or "summary down".
    Lines Entries() const {
        Lines lines;
        for (host::Object* entry : bank->BankActList) {
            auto* text =
                entry->Find("Panel/MiddlePanel/Description")->GetChild(0)->GetComponent<host::Label>();
            auto* icon = entry->Find("Panel/Icon/IconMask/OriginalIcon")->GetComponent<host::Image>();
            std::string arrow = icon->sprite() == bank->up_arrow     ? "up"
                                : icon->sprite() == bank->down_arrow ? "down"
                                                                     : "?";
            lines.push_back(text->text() + " " + arrow);
        }
        return lines;
    }

    host::Polyline* Line() const { return bank->graphLine->GetComponent<host::Polyline>(); }
    host::Vec3 Low() const { return bank->graphMinBound->localPosition(); }
    // The two markers span the drawing area. Line positions share their local space, so the tests
    // subtract Low() before comparing with H() and W().
    float H() const { return bank->graphMaxBound->localPosition().y - Low().y; }
    float W() const { return bank->graphMaxBound->localPosition().x - Low().x; }
};

TEST_F(BankAppTest, TheGraphPutsPointsAndTheZeroLineWhereTheScaleSays) {
    ASSERT_GT(H(), 0);
    // Points are spaced by maxXSize until they no longer fit, then by the width divided by their
    // count. Two points get the full spacing only if the area is wider than twice maxXSize.
    ASSERT_GT(W(), bank->maxXSize * 2);
    // Pinned to 7 so that the scale is the first case of the table above: unit 250, bottom -250,
    // span 1500.
    bank->ySepCount = 7;
    bank->ShowGraph({0, 1000});
    ASSERT_EQ(Line()->positionCount(), 2);
    host::Vec3 first = Line()->GetPosition(0) - Low(), last = Line()->GetPosition(1) - Low();
    EXPECT_FLOAT_EQ(first.x, 0);
    EXPECT_FLOAT_EQ(first.y, H() / 6);  // 0 is one unit of six above the bottom
    EXPECT_FLOAT_EQ(last.x, bank->maxXSize);
    // 1000 lies 1250 above the bottom of -250, out of a span of 1500.
    EXPECT_FLOAT_EQ(last.y, H() * 1250 / 1500);
    // The box reaches from the bottom of the graph up to the zero line, so its height is that of
    // the value 0.
    EXPECT_FLOAT_EQ(bank->StencilBox->rect().height, H() / 6);
    // On the canvas too: the line starts at the bottom-left marker, one sixth up, on the zero line.
    host::Vec3 start = bank->graphLine->transform()->position() + Line()->GetPosition(0);
    host::Vec3 corner = bank->graphMinBound->position();
    EXPECT_NEAR(start.x, corner.x, 1e-3);
    EXPECT_NEAR(start.y, corner.y + H() / 6, 1e-3);
    EXPECT_NEAR(start.y, bank->StencilBox->position().y + bank->StencilBox->rect().height, 1e-3);
    EXPECT_TRUE(log.Has("Graph height: " + std::to_string(int(H()))));
    EXPECT_TRUE(log.Has("List size: 2"));

    // Many points share the width; fewer afterwards drop the rest of the line.
    std::vector<float> many(40, 50.f);
    bank->ShowGraph(many);
    ASSERT_EQ(Line()->positionCount(), 40);
    // Each of the 40 points takes W / 40, so the last one sits at 39/40 of the width and not on
    // the right edge.
    EXPECT_FLOAT_EQ((Line()->GetPosition(39) - Low()).x, W() / 40 * 39);
    bank->ShowGraph({-300});
    EXPECT_EQ(Line()->positionCount(), 1);
    // −300 in units of 80: the bottom is −320, the zero line two thirds up.
    EXPECT_FLOAT_EQ(Line()->GetPosition(0).y - Low().y, H() * 20 / 480);
    EXPECT_FLOAT_EQ(bank->StencilBox->rect().height, H() * 320 / 480);
}

TEST_F(BankAppTest, OpeningShowsTheBalanceTheListNewestFirstAndTheGraphOfBalances) {
    // Entries() tells the arrows apart by comparing sprites. If both were unset, an entry without
    // a sprite would read as "up".
    ASSERT_TRUE(bank->up_arrow && bank->down_arrow);
    EXPECT_EQ(bank->AmountText->text(), "$100.00");
    std::vector<nlohmann::json> lines;
    // The sink captures a local by reference, so it has to be removed before the test ends.
    // Removing it after the first change also keeps the later ones out of the count.
    int sink = Transcript::AddSink([&](const nlohmann::json& line) {
        if (line["event"] == "bank") lines.push_back(line);
    });
    Change("-150", "Rent");
    Transcript::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["summary"], "Rent");
    // The transcript carries dollars, not cents: 100 - 150 = -50.
    EXPECT_EQ(lines[0]["amount"], -150);
    EXPECT_EQ(lines[0]["balance"], -50);
    Change("0", "Statement");
    Change("40", "Refund");
    app->OnShowBeforeTransition();
    // 100 - 150 + 0 + 40 = -10. The label uses the minus sign U+2212, not a hyphen.
    EXPECT_EQ(bank->AmountText->text(), "\u2212$10.00");
    // A change of zero counts as up.
    EXPECT_EQ(Entries(), (Lines{"Refund up", "Statement up", "Rent down"}));
    // Points: the initial balance, then the balance after each change, oldest first.
    std::vector<float> points = {100, -50, -50, -10};
    // Here ySepCount is whatever the scene sets, so the expected heights are computed from
    // ScaleFor and not written out.
    BankOperations::GraphScale s = BankOperations::ScaleFor(points, bank->ySepCount);
    ASSERT_EQ(Line()->positionCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(Line()->GetPosition(i).y - Low().y, H() * (points[size_t(i)] - s.bottom) / s.span)
            << i;

    // While open, every change redraws the list, the graph and the balance label at once, the
    // ending's help (which has no banner) as well.
    app->SetIsShowBeforeTransition(true);
    Change("25.5", "Tip");
    EXPECT_EQ(Entries().front(), "Tip up");
    EXPECT_EQ(Entries().size(), 4u);
    EXPECT_EQ(Line()->positionCount(), 5);
    EXPECT_EQ(bank->AmountText->text(), "$15.50");
    // ChangeBalance takes cents where the listener takes dollars: -2000 is $20.00, and 15.50 -
    // 20.00 = -4.50.
    profile->ChangeBalance(-2000, "You get help from your circle", false);
    EXPECT_EQ(bank->AmountText->text(), "\u2212$4.50");
    EXPECT_EQ(Entries().front(), "You get help from your circle down");
}

}  // namespace

namespace {

// The long summary competes for width with amounts from one character up to a negative five-digit
// one with cents.
TEST_F(BankAppTest, EveryAmountInTheListStaysOnOneLineBesideItsSummary) {
    const char* amounts[] = {"0", "4.5", "-40", "1400", "-1400", "12345.67", "99999.99", "-99999.99"};
    for (const char* amount : amounts)
        Change(amount, "Rent for the flat on Cole Street, paid late again this month");
    app->OnShowBeforeTransition();
    host.runner.Frame();
    // Without this check an empty list would pass, as the loop below would have nothing to look
    // at.
    ASSERT_EQ(bank->BankActList.size(), std::size(amounts));
    for (host::Object* entry : bank->BankActList) {
        auto* amount = entry->Find("Panel/Amount")->GetComponent<host::Label>();
        SCOPED_TRACE(amount->text());
        EXPECT_FALSE(amount->enableWordWrapping());
        // With wrapping off, a text too wide for its box would not break, so its natural width is
        // compared with the box.
        EXPECT_LE(amount->preferredWidth(), amount->transform()->rect().width);
        const host::Rect summary = entry->Find("Panel/MiddlePanel")->transform()->worldRect();
        // The summary panel has to end where the amount begins; half a unit is allowed for
        // rounding.
        EXPECT_LE(summary.x + summary.width, amount->transform()->worldRect().x + 0.5f);
    }
}

}  // namespace
