/*
 * Tests the notification controller directly: stacking, replacing, hiding, template lookup and
 * record creation. A banner's identity is its app plus a text, and pushing an identity already
 * shown builds a new view in place of the old. Animations advance one step per frame, with the
 * first step taken inside the push or hide call, so tests count frames to reach an exact state.
 * Destroyed views live on until the end of the frame, which is why host::Ref is used to watch them
 * instead of raw pointers. The last part checks the editing component that clears the container at
 * once.
 */
#include <gtest/gtest.h>

#include "BannerFixture.h"
#include "notifications/NotificationEditingBehavior.h"

namespace {

using Ids = std::vector<std::string>;

struct NotificationControllerTest : testing::Test, BannerFixture {
    void RunFrames(int n) { host.runner.Frames(n); }
    // Reads only x. It is 0 while the slot opens and exactly 1 once the show animation has ended.
    static float Scale(NotificationView* v) { return v->transform()->localScale().x; }
    static float RectHeight(NotificationView* v) { return v->transform()->rect().height; }
};

TEST_F(NotificationControllerTest, DifferentIdentitiesStackNewestOnTop) {
    Push(Utility::Text, "MessageFrom", "Ann");
    Push(Utility::Text, "MessageFrom", "Bob");
    EXPECT_EQ(Stack(), (Ids{"Text:Bob", "Text:Ann"}));
}

TEST_F(NotificationControllerTest, PushingAShownIdentityRebuildsItAndMovesItToTheTop) {
    NotificationView* first = Push(Utility::Text, "MessageFrom", "Ann", "one");
    Push(Utility::Text, "MessageFrom", "Bob");
    RunFrames(60);
    // Taken before the second push, because the raw pointer dangles once the old view is
    // destroyed; the Ref then tests false.
    host::Ref<NotificationView> old(first);
    NotificationView* again = Push(Utility::Text, "MessageFrom", "Ann", "two");
    // The old view still exists at this point, so its address cannot have been reused and the
    // comparison is reliable.
    EXPECT_NE(again, first);
    // The list already holds only the new copy, although the old object stays alive until the
    // frame ends.
    EXPECT_EQ(Stack(), (Ids{"Text:Ann", "Text:Bob"}));
    EXPECT_EQ(static_cast<MessageFrom_0_NotificationView*>(again)->Message->text(), "two");
    EXPECT_LT(Scale(again), 1.f);  // animating in again
    RunFrames(1);
    EXPECT_FALSE(old);  // the old copy is gone at the end of the frame
    EXPECT_EQ(container->childCount(), 2u);
    RunFrames(60);
    EXPECT_EQ(Scale(again), 1.f);
}

TEST_F(NotificationControllerTest, PushWhileHidingReplacesTheHidingBannerWithAFreshOne) {
    Push(Utility::Text, "MessageFrom", "Ann");
    RunFrames(60);
    controller->HideNotification(Utility::Text, "Ann");
    // Hiding ends at its fourth step; the call made the first and this frame the second, so the
    // banner is caught halfway through hiding.
    RunFrames(1);
    NotificationView* fresh = Push(Utility::Text, "MessageFrom", "Ann");
    RunFrames(60);
    ASSERT_EQ(Stack(), (Ids{"Text:Ann"}));
    // If the old hide animation still acted on this identity, the fresh view would be missing here
    // or marked for destruction.
    EXPECT_EQ(controller->GetNotificationViewList()[0], fresh);
    EXPECT_FALSE(fresh->willBeDestroyed);
    EXPECT_EQ(Scale(fresh), 1.f);
}

TEST_F(NotificationControllerTest, HideRightAfterPushStopsTheShowAndRemovesTheBanner) {
    host::Ref<NotificationView> view(Push(Utility::Text, "MessageFrom", "Ann"));
    controller->HideNotification(Utility::Text, "Ann");
    controller->HideNotification(Utility::Text, "Ann");  // a second request is ignored
    RunFrames(10);
    EXPECT_FALSE(view);
    EXPECT_TRUE(Stack().empty());
    controller->HideNotification(Utility::Text, "Nobody");  // no banner: nothing happens
}

// speed 10 at 60 frames a second: p after k steps is 1 − (5/6)^k. Half the threshold (0.4985) is
// passed at step 4, the threshold (0.997) at step 32.
TEST_F(NotificationControllerTest, TheSlotOpensFirstThenTheBannerGrowsAndHidingIsQuicker) {
    NotificationView* view = Push(Utility::Text, "MessageFrom", "Ann");  // step 1 runs at once
    // After one step p is 1/6. The slot opens over roughly the first half of p, which gives 250 *
    // 2/6, about 83; the tolerance of 0.5 absorbs the threshold being 0.4985 and not 0.5.
    EXPECT_NEAR(RectHeight(view), 250 * 2 / 6.f, 0.5);
    EXPECT_EQ(Scale(view), 0.f);
    RunFrames(2);  // step 3: slot still opening
    // p is 1 - 125/216, about 0.421, still under 0.4985.
    EXPECT_LT(RectHeight(view), 250.f);
    EXPECT_EQ(Scale(view), 0.f);
    RunFrames(1);  // step 4: slot open, growing
    // p is 1 - 625/1296, about 0.518, just past 0.4985, so the height is full and the scale has
    // begun to rise.
    EXPECT_FLOAT_EQ(RectHeight(view), 250.f);
    EXPECT_GT(Scale(view), 0.f);
    EXPECT_LT(Scale(view), 1.f);
    RunFrames(27);  // step 31
    // p is about 0.9965 here and about 0.9971 one step later, so the 0.997 threshold falls exactly
    // between the two checks.
    EXPECT_LT(Scale(view), 1.f);
    RunFrames(1);  // step 32
    EXPECT_EQ(Scale(view), 1.f);
    EXPECT_FLOAT_EQ(view->GetComponent<host::LayoutElement>()->minHeight, 250.f);

    // The view is destroyed when hiding ends, so the raw pointer may be read only up to the last
    // frame below.
    host::Ref<NotificationView> ref(view);
    // Hiding stops at half the threshold, which takes 4 steps where showing took 32.
    controller->HideNotification(Utility::Text, "Ann");  // step 1
    RunFrames(2);                                        // step 3
    EXPECT_TRUE(ref);
    EXPECT_GT(Scale(view), 0.f);
    EXPECT_FLOAT_EQ(RectHeight(view), 250.f);  // hiding shrinks, the slot stays until destroyed
    RunFrames(1);                              // step 4 ends it; destroyed at the frame's end
    EXPECT_FALSE(ref);
}

TEST_F(NotificationControllerTest, APersistentBannerKeepsItsRectangleWhileOnlyItsScaleAnimates) {
    NotificationView* view = Push(Utility::Bank, "Pinned", "0");
    ASSERT_NE(view, nullptr);
    // The height is checked before each frame, starting right after the push, so a slot that
    // opened gradually would fail at once. Forty frames are more than the 32 steps a show needs.
    for (int i = 0; i < 40; ++i) {
        EXPECT_FLOAT_EQ(RectHeight(view), 250.f);
        RunFrames(1);
    }
    EXPECT_EQ(Scale(view), 1.f);
}

TEST_F(NotificationControllerTest, TheSameIdentifierUnderTwoAppsNamesTwoBanners) {
    Push(Utility::Text, "MessageFrom", "x");
    Push(Utility::Mail, "MessageFrom", "x");
    EXPECT_EQ(Stack(), (Ids{"Mail:x", "Text:x"}));
    // The text alone would match both banners; the app decides which one goes.
    controller->HideNotification(Utility::Text, "x");
    RunFrames(10);
    EXPECT_EQ(Stack(), (Ids{"Mail:x"}));
}

TEST_F(NotificationControllerTest, BadTemplateIdsAreLoggedAndShowNothing) {
    testing_support::LogCapture log;
    MessageFrom_0_NotificationData data;
    // An empty id has its own message, while an unknown id and one belonging to another app share
    // the "Not Found" message, hence the count of 2 below.
    data.templateId = "";
    controller->PushNotification(data, "a");
    EXPECT_TRUE(log.HasError("[ERROR] TemplateId Not Set"));
    data.templateId = "NoSuchTemplate";
    controller->PushNotification(data, "a");
    data.app = Utility::News;  // a real id, but not this app's
    data.templateId = "MessageFrom";
    controller->PushNotification(data, "a");
    EXPECT_EQ(log.Count("[ERROR] TemplateId Not Found"), 2);
    EXPECT_TRUE(Stack().empty());
    // Asking for a record with the same wrong pairing gives null instead of a record.
    EXPECT_EQ(controller->CreateDataInstance(Utility::News, "MessageFrom"), nullptr);
}

TEST_F(NotificationControllerTest, ATemplatePathOutsideTheResourcesLoadsNothing) {
    // Four ways to miss: an empty path, the root with no folder under it, a different root, and a
    // path without its leading slash.
    for (std::string path : {"", "/Resources", "/Res/TestBanners", "Resources/TestBanners/x"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so an error logged for an earlier path cannot satisfy this
        // one.
        testing_support::LogCapture log;
        controller->TemplatePath = path;
        // The fixture had already loaded good templates; a failed load must also discard those, as
        // the empty list below shows.
        controller->LoadViewTemplates();
        MessageFrom_0_NotificationData data;
        controller->PushNotification(data, "a");
        EXPECT_TRUE(log.HasError("[ERROR] TemplateId Not Found"));
        EXPECT_TRUE(controller->TemplateManager().GetTemplateList(Utility::Text).empty());
    }
}

TEST_F(NotificationControllerTest, TemplatesAreSortedByAppWithTheDefaultKeptApart) {
    auto& manager = controller->TemplateManager();
    EXPECT_EQ(manager.GetTemplateOption(Utility::Text), (std::vector<std::string>{"MessageFrom"}));
    EXPECT_EQ(manager.GetTemplateOption(Utility::Bank), (std::vector<std::string>{"Pinned"}));
    EXPECT_TRUE(manager.GetTemplateOption(Utility::News).empty());
    EXPECT_TRUE(manager.DefaultViewTemplate());
    // The default template is reachable only through DefaultViewTemplate, so it cannot be picked
    // by name for an app.
    EXPECT_FALSE(manager.IsContainTemplate(Utility::Text, "DefaultNotificationView"));
    // A record made for an app carries that app and id, whatever the class's own defaults.
    auto data = controller->CreateDataInstance(Utility::Mail, "MessageFrom");
    ASSERT_NE(data, nullptr);
    // The caller gets a base pointer, but the object behind it is the record class that belongs to
    // the template.
    EXPECT_NE(dynamic_cast<MessageFrom_0_NotificationData*>(data.get()), nullptr);
    EXPECT_EQ(data->App(), Utility::Mail);
    EXPECT_EQ(data->TemplateId(), "MessageFrom");
}

// Every banner the game raises is made one way, with one answer for a template that is missing.
TEST_F(NotificationControllerTest, ATypedRecordIsMadeForTheAppOrIsNoneWithOneLine) {
    testing_support::LogCapture log;
    // Only the app is passed; the template id comes from the record type.
    auto text = controller->CreateDataInstance<MessageFrom_0_NotificationData>(Utility::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->App(), Utility::Text);
    EXPECT_EQ(controller->CreateDataInstance<MessageFrom_0_NotificationData>(Utility::News), nullptr);
    // The successful call for Text logs no such line, and the failed one logs it once, naming both
    // template and app.
    EXPECT_EQ(log.Count("No MessageFrom banner for News"), 1);
}

TEST(NotificationIdTest, IdentitiesCompareAppAndText) {
    using Id = NotificationController::NotificationId;
    EXPECT_EQ((Id{Utility::Text, "a"}), (Id{Utility::Text, "a"}));
    EXPECT_NE((Id{Utility::Text, "a"}), (Id{Utility::Mail, "a"}));
    // The text is compared with case, so "a" and "A" are two banners. An empty text is a valid
    // identity and equals itself.
    EXPECT_NE((Id{Utility::Text, "a"}), (Id{Utility::Text, "A"}));
    EXPECT_EQ((Id{Utility::Bank, ""}), (Id{Utility::Bank, ""}));
}

}  // namespace

namespace {

struct NotificationEditingTest : testing::Test, BannerFixture {};

TEST_F(NotificationEditingTest, ClearingTheSpaceRemovesEveryBannerAtOnceAndPublishesTheController) {
    Push(Utility::Text, "MessageFrom", "Ann");
    Push(Utility::Mail, "MessageFrom", "Bob");
    // Emptied first, so that finding the controller here later proves the editing component put it
    // there.
    NotificationController::Instance = nullptr;
    auto* editing = controller->gameObject()->AddComponent<NotificationEditingBehavior>();
    editing->m_notificationController = controller;
    // The controller field is assigned after the component was added; switching off and on makes
    // the enable step run with the field set.
    editing->SetEnabled(false);
    editing->SetEnabled(true);
    EXPECT_EQ(NotificationController::Instance, controller);
    editing->ClearNotificationSpace();
    // No frame has run since the call, unlike hiding, which needs several steps before the object
    // goes.
    EXPECT_EQ(container->childCount(), 0u);
    // Both banners were cleared in the middle of their show animation. Forty frames outlast its 32
    // steps, so a leftover step that touched a destroyed view would surface here.
    host.runner.Frames(40);  // the show animations of the cleared banners end quietly
}

}  // namespace
