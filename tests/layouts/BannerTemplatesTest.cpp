/*
 * Pushes real banner templates through a NotificationController and checks what the resulting
 * views show. Each test asks the controller for a data object of an app's template, fills it where
 * needed and pushes it under an id; the view is then found again by app and id, or in the
 * controller's list. The fixture builds a small phone with a container for the banners and runs
 * one frame before a test starts.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/Resources.h"
#include "host/Storage.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/BannerTemplates.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/GameEnd_5.h"
#include "notifications/templates/NewTeam_4.h"

namespace {

// The real banner templates, pushed into a bare container.
struct BannerTemplatesTest : testing::Test {
    testing_support::HostFixture host;
    // Borrowed: the component sits on the Phone object that SetUp creates.
    NotificationController* controller = nullptr;

    void SetUp() override {
        // The data path is set before anything is registered or built, so whatever loads art from
        // here on looks in the real assets folder.
        host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
        RegisterBannerTemplates();
        host::Object* root = host::Object::Create("Phone");
        host::Object* container = host::Object::Create("Banners", root);
        container->transform()->SetSizeDelta({984, 1000});
        controller = root->AddComponent<NotificationController>();
        // The template folder and the container are assigned before the first frame runs, so the
        // controller already has both when it gets its first turn.
        controller->TemplatePath = kBannerFolder;
        controller->m_notificationContainer = container->transform();
        host.runner.Frame();
    }

    template <class View>
    View* Push(NotificationData& data, const std::string& id) {
        // The view pointer starts as null and dynamic_cast passes null on, so a banner that was
        // not found and one of another view type both come back as null. Callers therefore assert
        // on the result before using it.
        controller->PushNotification(data, id);
        NotificationView* view = nullptr;
        controller->tryGetNotificationView({data.App(), id}, view);
        return dynamic_cast<View*>(view);
    }
};

TEST_F(BannerTemplatesTest, AmountChangeShowsTheArrowOfTheDirectionAndTheDollarAmount) {
    struct Case {
        Money::Cents amount;
        const char* text;
        bool up;
    } cases[] = {{1250, "+$12.50", true}, {-4000, "\u2212$40.00", false}, {0, "$0.00", false}};
    // Amounts are in cents, so 1250 reads "+$12.50". Zero carries no sign and shares the down
    // arrow and colour with losses. The three pushes use the same id "0", so each round looks up
    // the banner of one identity again.
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto data = controller->CreateDataInstance(Utility::Bank, "AmountChange");
        ASSERT_NE(data, nullptr);
        auto& d = dynamic_cast<AmountChange_3_NotificationData&>(*data);
        d.amount = c.amount;
        d.summary = "Groceries";
        auto* view = Push<AmountChange_3_NotificationView>(d, "0");
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->upImage, nullptr);  // the art was found
        EXPECT_EQ(view->AmountText->text(), c.text);
        EXPECT_EQ(view->Summary->text(), "Groceries");
        EXPECT_EQ(view->upOrDown->sprite(), c.up ? view->upImage : view->downImage);
        EXPECT_EQ(view->upOrDown->color(), c.up ? view->upColor : view->downColor);
    }
}

TEST_F(BannerTemplatesTest, EveryTemplateCarriesItsAppsIconAndNameAndTheGameEndItsOwnText) {
    for (int app = 0; app < Utility::COUNT; ++app) {
        auto ids = controller->TemplateManager().GetTemplateOption(Utility::App(app));
        ASSERT_EQ(ids.size(), 1u) << app;
        auto data = controller->CreateDataInstance(Utility::App(app), ids[0]);
        ASSERT_NE(data, nullptr) << ids[0];
        controller->PushNotification(*data, "x");
    }
    host.runner.Frames(60);  // shown in full
    auto banners = controller->GetNotificationViewList();
    ASSERT_EQ(banners.size(), 6u);
    for (NotificationView* v : banners) {
        SCOPED_TRACE(v->TemplateId());
        ASSERT_NE(v->Icon(), nullptr);
        EXPECT_NE(v->Icon()->sprite(), nullptr);
        EXPECT_FALSE(v->Title()->text().empty());
        // Height is a share of the container's width: a card 184 high in a container 984 wide
        // gives about 0.187.
        EXPECT_NEAR(v->Height(), 184.f / 984.f, 1e-5);
    }
    auto* end = dynamic_cast<GameEnd_5_NotificationView*>(banners[0]);
    ASSERT_NE(end, nullptr);  // pushed last, so on top
    EXPECT_EQ(end->gameObject()->Find("Content/Line1")->GetComponent<host::Label>()->text(),
              "The story is over");
}

}  // namespace
