#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FixtureDb.h"
#include "Screen.h"
#include "TestSupport.h"
#include "apps/bank/PersistBankNotifi.h"
#include "apps/circle/PersistTeamNotifi.h"
#include "database/StoryStep.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/audio/Audio.h"
#include "host/input/EventSystem.h"
#include "host/input/Input.h"
#include "host/render/HeadlessBackend.h"
#include "host/render/WindowBackend.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/AppDescriptors.h"
#include "layouts/HomePageLayout.h"
#include "layouts/MailAppLayout.h"
#include "notifications/BannerHint.h"
#include "notifications/BannerPeek.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationShade.h"
#include "notifications/NotificationView.h"
#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/MessageFrom_0.h"
#include "notifications/templates/NewEmail_1.h"
#include "notifications/templates/NewTeam_4.h"
#include "shell/AppController.h"
#include "shell/AppInfoModule.h"
#include "shell/AppSceneLoader.h"
#include "shell/AudioManager.h"
#include "shell/Money.h"
#include "shell/ViewController.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"
#include "story/ClusterModule.h"
#include "story/CoreManager.h"
#include "story/DbBehaviourModule.h"
#include "story/EndingManager.h"
#include "story/GameSpeed.h"
#include "story/Initializer.h"
#include "story/Profile.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

namespace {

using testing_support::Screen;

// A stand-in messages app: a plain screen with a few rows, enough to see the window work.
class StandInApp : public AppController {
public:
    // Counts calls of OnShow, so a test can tell an app opened once from one not opened at all or
    // opened twice.
    int shows = 0;
    // What UnreadCount reports; the badge test changes it and lets a frame pass for the icon to
    // pick it up.
    int waiting = 0;
    int UnreadCount() const override { return waiting; }
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>&) override {}
    void OnShow() override { ++shows; }
    void OnShowBeforeTransition() override {}
    void OnHide() override {}
    void Init() override {}
};

// Scene builder that SetUp registers under the text app's scene name. It gives the controller its
// app info first, then builds the screen, and hands that screen over as RootUI at the end, when
// its rows are complete.
void BuildStandInApp() {
    host::Object* scene = host::Object::Create("StandIn");
    auto* app = scene->AddComponent<StandInApp>();
    // Utility::Text is the id Messages() later uses to find this controller.
    app->SetAppInfo(AppDescriptors::Make(Utility::Text));
    host::Object* root = host::Object::Create("Screen", scene);
    root->AddComponent<host::Image>()->SetColor(host::Color::Hex(0xF3F5F8));
    for (int i = 0; i < 6; ++i) {
        host::Object* row = host::Object::Create("Row" + std::to_string(i), root);
        // Each row spans the full width and hangs from the top edge of the screen. Rows are 168
        // high but placed 170 apart, which leaves a 2 unit line between them: row 1 starts at -170
        // and row 5 at -850.
        row->transform()->SetAnchors({0, 1}, {1, 1});
        row->transform()->SetPivot({0.5f, 1});
        row->transform()->SetSizeDelta({0, 168});
        row->transform()->SetAnchoredPosition({0, -170.f * i});
        row->AddComponent<host::Image>()->SetColor(host::Color::White());
        host::Object* text = host::Object::Create("Name", row);
        text->transform()->Stretch();
        text->transform()->SetOffsetMin({192, 0});
        auto* label = text->AddComponent<host::Label>();
        label->SetText("Contact " + std::to_string(i + 1));
        label->SetFontSize(46);
        label->SetColor(host::Color::Hex(0x18202C));
        label->SetAlignment(host::TextAlignment::Left);
    }
    app->RootUI = root->transform();
}

// Shared ground for the home screen and shade tests. Members are built in the order they are
// declared and destroyed in reverse, so the host exists before the temporary folder and the screen
// and outlives both.
struct HomePageTest : testing::Test {
    testing_support::HostFixture host;
    testing_support::TempDir assets;  // the art and sounds, but no story: nothing arrives by itself
    Screen screen;                    // pictures go to $KEELSTONE_SHOTS when set

    // The order matters: the data path and the screen come first, then both scenes are registered,
    // and then the home page is built. The frames after that let the icons queue the app scenes
    // and the loader finish them, so a test starts with the messages app already there.
    void SetUp() override {
        // The folders are linked rather than copied. This overload of create_directory_symlink
        // throws on failure, so a missing link stops the test here and not later as a puzzling
        // absence of art.
        for (const char* folder : {"svg", "sounds"})
            std::filesystem::create_directory_symlink(std::string(KEELSTONE_ASSETS_DIR) + "/" + folder,
                                                      assets.File(folder));
        host::Storage::SetAppDataPath(assets.path());
        screen.Install();
        RegisterHomePageScene();
        host::SceneManager::Register(AppDescriptors::kTextScene, BuildStandInApp);
        host::SceneManager::BuildNow(kHomePageScene, false);
        host.runner.Frame();  // the icons queue the app scenes at their first frame
        host.runner.RunUntil([] { return AppSceneLoader::Instance->ScenesLoaded(); }, 5);
        host.runner.Frame();
    }

    // The sender's name doubles as the banner's id, so a second text from the same person
    // addresses the same identity, while another name makes a banner of its own. No frame is run
    // here; the caller decides how long to wait.
    void PushText(const std::string& who, const std::string& what) {
        auto msg = NotificationController::Instance->CreateDataInstance(Utility::Text, "MessageFrom");
        // A cast to a reference throws std::bad_cast if the template gave another data type, so
        // the fields below cannot be written to the wrong object.
        auto& m = dynamic_cast<MessageFrom_0_NotificationData&>(*msg);
        m.FromWho = who;
        m.Message = what;
        NotificationController::Instance->PushNotification(*msg, who);
    }

    // Both app and id have to match, since ids repeat between apps: PushThree uses "0" for Bank
    // and for Team. Returns null when there is no such banner. Dismissed banners are still found,
    // because they stay in the controller's list.
    NotificationView* Find(Utility::App app, const std::string& id) {
        for (NotificationView* view : NotificationController::Instance->GetNotificationViewList())
            if (view->Id().app == app && view->Id().id == id) return view;
        return nullptr;
    }

    StandInApp* Messages() { return dynamic_cast<StandInApp*>(Utility::GetAppController(Utility::Text)); }

    // Pushes a text, a bank change and a team change, in that order, so Team ends up newest and on
    // top. The 20 frames between pushes let each banner begin to arrive before the next one
    // displaces it. Nothing runs after the last push, so callers add their own wait.
    void PushThree() {
        auto* nc = NotificationController::Instance;
        auto msg = nc->CreateDataInstance(Utility::Text, "MessageFrom");
        auto& m = dynamic_cast<MessageFrom_0_NotificationData&>(*msg);
        m.FromWho = "Priya Raman";
        m.Message = "Are you still coming to the tenants' meeting tonight? We need one more voice.";
        nc->PushNotification(*msg, "Priya Raman");
        host.runner.Frames(20);
        auto bank = nc->CreateDataInstance(Utility::Bank, "AmountChange");
        auto& b = dynamic_cast<AmountChange_3_NotificationData&>(*bank);
        b.amount = -4000;
        b.summary = "Bus pass renewal";
        nc->PushNotification(*bank, "0");
        host.runner.Frames(20);
        auto team = nc->CreateDataInstance(Utility::Team, "NewTeam");
        auto& t = dynamic_cast<NewTeam_4_NotificationData&>(*team);
        t.text = "Jonas";
        t.join = 1;
        nc->PushNotification(*team, "0");
    }
};

// Checks the scene as built, before any story step: module instances, the order of initialisation,
// sound clips and banner templates.
TEST_F(HomePageTest, ThePlaySceneHoldsEverySingleInstanceModuleConfigured) {
    EXPECT_NE(CoreManager::Instance, nullptr);
    EXPECT_NE(Profile::Instance, nullptr);
    EXPECT_NE(StateLoadingModule::Instance, nullptr);
    EXPECT_NE(SituationModule::Instance, nullptr);
    EXPECT_NE(EndingManager::Instance, nullptr);
    EXPECT_NE(DbBehaviourModule::Instance, nullptr);
    EXPECT_NE(AppExecutionModule::Instance, nullptr);
    EXPECT_NE(AppCallbackModule::Instance, nullptr);
    EXPECT_NE(ViewController::Instance, nullptr);
    EXPECT_NE(NotificationController::Instance, nullptr);
    EXPECT_NE(AudioManaging::AudioManager::Instance, nullptr);
    ASSERT_NE(ClusterModule::Instance, nullptr);
    EXPECT_EQ(ClusterModule::Instance->maxInTimeRange, kSecondsBetweenSituations);
    // The initialiser runs the profile and the saved state before the scheduler.
    ASSERT_NE(Initializer::Instance, nullptr);
    auto& order = Initializer::Instance->initializable;
    // Asserted rather than expected, because the three entries are indexed right below.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].Get(), static_cast<host::Component*>(Profile::Instance));
    EXPECT_EQ(order[1].Get(), static_cast<host::Component*>(StateLoadingModule::Instance));
    EXPECT_EQ(order[2].Get(), static_cast<host::Component*>(ClusterModule::Instance));
    // Every sound the game plays has a clip.
    for (int id = 0; id <= 9; ++id)
        EXPECT_NE(AudioManaging::AudioManager::Instance->AudioClipMap.Find(id), nullptr);
    // The icons registered all six apps; the six banner templates are there.
    for (int app = 0; app < Utility::COUNT; ++app) {
        ASSERT_NE(Utility::GetAppInfo(Utility::App(app)), nullptr);
        EXPECT_EQ(
            NotificationController::Instance->TemplateManager().GetTemplateOption(Utility::App(app)).size(),
            1u);
    }
    EXPECT_TRUE(NotificationController::Instance->TemplateManager().DefaultViewTemplate());
}

TEST_F(HomePageTest, ThreeArrivingBannersStackReadablyBelowTheIcons) {
    PushThree();
    // Eight frames after the last push the banners are still on their way, which is what the first
    // picture is for; the next 60 frames let them settle before positions and pixels are checked.
    host.runner.Frames(8);
    screen.Shot("home_banners_arriving.png");
    host.runner.Frames(60);
    screen.Shot("home_banners.png");
    auto list = NotificationController::Instance->GetNotificationViewList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Id().app, Utility::Team);  // newest on top
    EXPECT_EQ(list[2]->Id().app, Utility::Text);
    // The cards are light and sit one under the other, 20 apart, from y 1340.
    EXPECT_TRUE(Screen::Near(screen.At(540, 1340 + 170), host::Color::White()));
    // Picture y counts downward. The first card covers 1340 to 1524, and after the gap of 20 the
    // second covers 1544 to 1728. The sample at 1714 is thus 170 below the second card's top, the
    // same spot as on the first.
    EXPECT_TRUE(Screen::Near(screen.At(540, 1340 + 184 + 20 + 170), host::Color::White()));
    // Tapping the message banner opens the messages app.
    ASSERT_TRUE(host::Input::Tap(list[2]->gameObject()));
    // Ninety frames give the window time to slide in and the controller time to be shown before
    // its counter is read.
    host.runner.Frames(90);
    auto* app = dynamic_cast<StandInApp*>(Utility::GetAppController(Utility::Text));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->shows, 1);
}

TEST_F(HomePageTest, TheIconOpensTheWindowSlidingUpWithItsTitle) {
    ASSERT_TRUE(host::Input::TapObject("Phone/Apps/Messages/Icon"));
    // Four frames are few enough to catch the window on its way up.
    host.runner.Frames(4);
    screen.Shot("window_opening.png");
    auto* vc = ViewController::Instance;
    EXPECT_NE(vc->CurrentAppController(), nullptr);
    EXPECT_EQ(vc->m_appPanelView.Title->text(), "Messages");
    ASSERT_FALSE(host::Audio::PlayedClips().empty());
    EXPECT_EQ(host::Audio::PlayedClips().back(), "Button_Default");  // the tap is heard
    float y = vc->m_appPanelView.AppWindow->position().y;
    // At rest the window's y is 1080, the middle of a screen 2160 high; one full height lower, at
    // -1080, it is wholly below the screen. A value strictly between the two shows that the slide
    // has begun and not finished.
    EXPECT_LT(y, 1080);
    EXPECT_GT(y, 1080 - 2160);
    // One status bar: the home screen's, until the window fills the screen and brings its own.
    host::Object* windowBar = vc->m_appPanelView.AppWindow->gameObject()->Find("StatusBar");
    ASSERT_NE(windowBar, nullptr);
    // The bar is there from the start but inactive; the same pointer is checked again once the
    // slide is over.
    EXPECT_FALSE(windowBar->activeInHierarchy());
    host.runner.Frames(90);
    screen.Shot("window_open.png");
    EXPECT_FLOAT_EQ(vc->m_appPanelView.AppWindow->position().y, 1080);
    EXPECT_TRUE(windowBar->activeInHierarchy());
    EXPECT_TRUE(Screen::Near(screen.At(540, 40 + 96), host::Color::White()));  // the title bar's surface
    host::Input::TapObject("Phone/AppWindow/TitleBar/Close");
    host.runner.Frames(90);
    // After closing, the window object itself has to be inactive, not just moved out of view.
    EXPECT_FALSE(vc->m_appPanelView.AppWindow->gameObject()->activeSelf());
}

// An app scene is drawn first in the frame it is built, before its controller moves its screen
// into the window: until then nothing of it may show over the home screen.
TEST_F(HomePageTest, AnAppSceneJustBuiltDrawsNothingOverTheHomeScreen) {
    // Picture coordinates, with y counting down. The first point is the place of one of the icons,
    // the same as the last of kHomeTargets; the others are spread over the rest of the screen.
    const float points[][2] = {{417, 1116}, {540, 1080}, {200, 300}, {800, 1500}};
    screen.Shot("home_before_mail.png");
    std::vector<host::Color> before;
    for (auto& p : points) before.push_back(screen.At(p[0], p[1]));
    RegisterMailAppScene();
    host::SceneManager::BuildNow(AppDescriptors::kMailScene, true);
    // The test runs no frame of its own between building the scene and taking this picture, so it
    // shows the state before the mail controller has had a turn. A frame in between would hide the
    // very moment being tested.
    screen.Shot("home_mail_built.png");
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Screen::Near(screen.At(points[i][0], points[i][1]), before[i], 0.01f)) << i;
}

TEST_F(HomePageTest, OverAnOpenAppTheBannersPeekInAndThenSlideAway) {
    host::Object* stack = NotificationController::Instance->NotificationContainer()->gameObject();
    auto* peek = stack->GetComponent<BannerPeek>();
    ASSERT_NE(peek, nullptr);
    // The stack's resting height on the home screen, kept so that the test can show it neither
    // moves there nor fails to come back after a visit to an app.
    float rest = stack->transform()->anchoredPosition().y;
    PushThree();
    host.runner.RunFor(6);
    EXPECT_EQ(stack->transform()->anchoredPosition().y, rest);  // the home screen keeps them

    ASSERT_TRUE(host::Input::TapObject("Phone/Apps/Messages/Icon"));
    // The two extra seconds cover the window's slide in and the banners' slide out, so the check
    // does not race the timer.
    host.runner.RunFor(peek->visibleSeconds + 2);
    EXPECT_EQ(peek->shown(), 0);
    // Canvas y counts upward, so subtracting the height from the position gives the stack's lower
    // edge; when even that is above 2160, no part of a card is left on the screen.
    EXPECT_GT(stack->transform()->position().y - stack->transform()->rect().height,
              2160);  // above the screen

    auto msg = NotificationController::Instance->CreateDataInstance(Utility::Mail, "NewEmail");
    NotificationController::Instance->PushNotification(*msg, "7");
    host.runner.RunFor(1);
    // Only the new mail counts as shown; the three banners that had slid away do not come back
    // with it.
    EXPECT_EQ(peek->shown(), 1);  // something new: back in view
    host.runner.RunFor(peek->visibleSeconds + 2);
    EXPECT_EQ(peek->shown(), 0);

    host::Input::TapObject("Phone/AppWindow/TitleBar/Close");
    host.runner.RunFor(2);
    EXPECT_EQ(stack->transform()->anchoredPosition().y, rest);
}

// Widgets' titles and the icons: what a player aims at on the home screen.
const host::Vec2 kHomeTargets[] = {{200, 2160 - 268}, {700, 2160 - 268},  // the widgets' titles
                                   {171, 2160 - 816}, {417, 2160 - 816},  {663, 2160 - 816},
                                   {909, 2160 - 816}, {171, 2160 - 1116}, {417, 2160 - 1116}};

// Five banners from three apps, pushed with pauses, are more than the stack shows at once, so the
// two oldest have to fold into the card that says how many more there are.
TEST_F(HomePageTest, ManyBannersFoldIntoOneCardAndNeverCoverTheWidgetsOrTheIcons) {
    PushThree();
    host.runner.Frames(20);
    PushText("Ben Ortiz", "Saturday still on?");
    host.runner.Frames(20);
    PushText("Mara Lind", "Call me when you can.");
    // The check runs on each of the 90 frames and not just at the end, so a card that crosses an
    // icon or a widget title while it slides would also fail.
    for (int frame = 0; frame < 90; ++frame) {
        host.runner.Frame();
        for (host::Vec2 p : kHomeTargets) {
            // The target has to be hit by something, and that something must not sit inside a
            // banner; looking up through the parents also catches hits on a banner's labels and
            // images.
            host::Object* hit = host::EventSystem::Raycast(p);
            ASSERT_TRUE(hit) << p.x << "," << p.y;
            EXPECT_EQ(hit->GetComponentInParent<NotificationView>(), nullptr) << p.x << "," << p.y;
        }
    }
    screen.Shot("home_five_banners.png");
    host::Object* stack = NotificationController::Instance->NotificationContainer()->gameObject();
    auto* peek = stack->GetComponent<BannerPeek>();
    // Five banners with three in view leave two folded: Priya's text and the bank change, the
    // first two pushed. That is why the card names Bank and Messages and not Circle, although
    // Circle's banner is there too.
    EXPECT_EQ(peek->folded(), 2);
    ASSERT_TRUE(peek->more->activeInHierarchy());
    EXPECT_EQ(peek->moreText->text(), "+2 more  ·  Bank, Messages");
    // Only the newest three take taps; the folded ones are out of reach.
    host::Object* oldest = Find(Utility::Text, "Priya Raman")->gameObject();
    EXPECT_EQ(host::EventSystem::Raycast(oldest->transform()->worldRect().center()), nullptr);
}

TEST_F(HomePageTest, ABannerThatJustMovedUnderTheFingerTakesNoTap) {
    PushText("Ada Brook", "Lunch?");
    host.runner.RunFor(1);
    NotificationView* ada = Find(Utility::Text, "Ada Brook");
    // One slot is a card of 184 plus the gap of 20, so 204 lower on the canvas is the centre of
    // the slot below. The point is worked out before the push, while Ada's card is still in the
    // top slot.
    const host::Vec2 second = ada->transform()->worldRect().center() - host::Vec2{0, 204};
    // A new banner on top pushes Ada's down into the second slot, just where the finger lands.
    auto bank = NotificationController::Instance->CreateDataInstance(Utility::Bank, "AmountChange");
    NotificationController::Instance->PushNotification(*bank, "0");
    // Waits until Ada's card covers the point, and gives up after 2 seconds. The tap below then
    // really lands on her card while it has only just moved, rather than on empty space.
    host.runner.RunUntil([&] { return ada->transform()->worldRect().Contains(second); }, 2);
    host.runner.Frames(2);
    ASSERT_FALSE(ada->TakesTaps());
    host::Input::TapAt(second);
    host.runner.Frames(30);
    // Both are checked: the messages app was not shown and no other app was opened by the tap
    // either.
    EXPECT_EQ(Messages()->shows, 0);
    EXPECT_EQ(ViewController::Instance->CurrentAppController(), nullptr);
    // Still for a moment, it takes the same tap.
    host.runner.RunFor(0.4);
    // The position and the tap are the same as before; what has changed is that the card has
    // rested, so this shows that the earlier refusal was temporary.
    ASSERT_TRUE(ada->TakesTaps());
    host::Input::TapAt(second);
    host.runner.Frames(90);
    EXPECT_EQ(Messages()->shows, 1);
}

TEST_F(HomePageTest, ASwipedBannerStaysOutOfSightUntilItsAppReplacesIt) {
    PushText("Ada Brook", "Lunch?");
    PushText("Ben Ortiz", "Saturday?");
    host.runner.RunFor(1);
    NotificationView* ben = Find(Utility::Text, "Ben Ortiz");
    // The centre of the top slot, used again below to ask which banner now lies there.
    const host::Vec2 from = ben->transform()->worldRect().center();
    host::Input::Drag(from, from + host::Vec2{400, 0});
    host.runner.Frames(30);
    // Dismissed is a state of the view. The view remains in the controller's list, so Find can
    // still return it after the visit to the app.
    EXPECT_TRUE(ben->Dismissed());
    EXPECT_EQ(Messages()->shows, 0);  // a swipe is not a tap
    // Ada's banner closes the gap; Ben's stays hidden on the home screen after a visit to an app.
    EXPECT_EQ(host::EventSystem::Raycast(from)->GetComponentInParent<NotificationView>(),
              Find(Utility::Text, "Ada Brook"));
    ASSERT_TRUE(host::Input::TapObject("Phone/Apps/Messages/Icon"));
    host.runner.RunFor(2);
    host::Input::TapObject("Phone/AppWindow/TitleBar/Close");
    host.runner.RunFor(2);
    EXPECT_TRUE(Find(Utility::Text, "Ben Ortiz")->Dismissed());
    // Ben writes again: a fresh banner shows.
    PushText("Ben Ortiz", "Hello?");
    host.runner.RunFor(1);
    // The view is looked up again by id instead of through the earlier pointer, so the check holds
    // whether the push reused the old view or put a new one in its place.
    EXPECT_FALSE(Find(Utility::Text, "Ben Ortiz")->Dismissed());
    EXPECT_EQ(host::EventSystem::Raycast(from)->GetComponentInParent<NotificationView>(),
              Find(Utility::Text, "Ben Ortiz"));
}

TEST_F(HomePageTest, OverAnOpenAppTheNewestBannerPeeksInClearOfTheTitleBarControls) {
    ASSERT_TRUE(host::Input::TapObject("Phone/Apps/Messages/Icon"));
    host.runner.RunFor(2);
    PushThree();
    host.runner.RunFor(1);
    screen.Shot("app_banner_peek.png");
    host::Object* close = host::Input::Find("Phone/AppWindow/TitleBar/Close");
    host::Object* hit = host::EventSystem::Raycast(close->transform()->worldRect().center());
    ASSERT_NE(hit, nullptr);
    // The ray may strike the control itself or something drawn inside it; either way the tap
    // belongs to Close and not to a banner.
    EXPECT_TRUE(hit == close || hit->IsChildOf(close));
    // Only the newest shows; the others are clipped away.
    auto list = NotificationController::Instance->GetNotificationViewList();
    host::Object* top = host::EventSystem::Raycast(list[0]->transform()->worldRect().center());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetComponentInParent<NotificationView>(), list[0]);
    // The second banner still has a rectangle while it is out of sight, so the test asks what a
    // tap at its centre would reach and expects something other than that banner.
    EXPECT_NE(host::EventSystem::Raycast(list[1]->transform()->worldRect().center())
                  ->GetComponentInParent<NotificationView>(),
              list[1]);
    // Swiped up out of the way in the app, it stays out of sight on the home screen.
    const host::Vec2 at = list[0]->transform()->worldRect().center();
    // Canvas y grows upward, so +300 is an upward swipe. It has to dismiss the banner just as the
    // sideways swipe does on the home screen.
    host::Input::Drag(at, at + host::Vec2{0, 300});
    host.runner.Frames(2);
    ASSERT_TRUE(list[0]->Dismissed());
    host::Input::TapObject("Phone/AppWindow/TitleBar/Close");
    host.runner.RunFor(2);
    auto* peek =
        NotificationController::Instance->NotificationContainer()->gameObject()->GetComponent<BannerPeek>();
    // Three were pushed and one was dismissed. A dismissed banner takes no slot, so the remaining
    // two fit and nothing is folded.
    EXPECT_EQ(peek->folded(), 0);  // two left, both in view
    for (NotificationView* view : NotificationController::Instance->GetNotificationViewList()) {
        host::Object* under = host::EventSystem::Raycast(view->transform()->worldRect().center());
        // One comparison covers both cases: a banner that is not dismissed must be what lies at
        // its own centre, and a dismissed one must not be. The null test comes first because a ray
        // at a hidden banner may strike nothing.
        EXPECT_EQ(under && under->GetComponentInParent<NotificationView>() == view, !view->Dismissed());
    }
}

TEST_F(HomePageTest, AnAppOpenedFromABannerLetsNoOlderOnePeekAndNothingFloatsOverTheSlide) {
    auto* peek =
        NotificationController::Instance->NotificationContainer()->gameObject()->GetComponent<BannerPeek>();
    PushThree();
    host.runner.RunFor(1);
    NotificationView* priya = Find(Utility::Text, "Priya Raman");
    ASSERT_TRUE(priya->TakesTaps());
    // Presses the banner's button directly instead of tapping at a point, so the test depends on
    // what the banner does and not on where it lies.
    priya->GetComponent<host::Button>()->Press();
    // From the tap on, through the slide and after it, the two older banners stay tucked away.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        host.runner.Frame();
        // Looks at 360 frames, one by one. The assert stops at the first frame with a banner in
        // view and names it, which tells whether the slide or the time after it is to blame.
        ASSERT_EQ(peek->shown(), 0) << "frame " << frame;
    }
    EXPECT_EQ(Messages()->shows, 1);
    PushText("Ben Ortiz", "Saturday still on?");  // news while in the app still peeks in
    host.runner.RunFor(1);
    // One and not three: Ben's text peeks in, while the bank and team banners pushed before the
    // visit stay away.
    EXPECT_EQ(peek->shown(), 1);
}

TEST_F(HomePageTest, TheIconsBadgeCountsWhatWaitsAndGoesAwayAtZero) {
    host::Object* pill = host::Input::Find("Phone/Apps/Messages")->FindChild("Badge");
    ASSERT_NE(pill, nullptr);
    EXPECT_FALSE(pill->activeSelf());
    // A null text means that the badge has to be hidden. Counts above two digits are cut to "99+",
    // as 120 shows. Zero comes last so that the badge has to disappear after having been visible,
    // not merely start out hidden.
    const std::pair<int, const char*> cases[] = {{2, "2"}, {12, "12"}, {120, "99+"}, {0, nullptr}};
    for (auto [count, text] : cases) {
        SCOPED_TRACE(count);
        Messages()->waiting = count;
        host.runner.Frame();
        // Asserted first, so the label is read only in the cases where the badge is on show.
        ASSERT_EQ(pill->activeSelf(), text != nullptr);
        if (text) {
            EXPECT_EQ(pill->Find("Count")->GetComponent<host::Label>()->text(), text);
        }
        if (count == 2) screen.Shot("home_badge.png");
    }
    EXPECT_FALSE(host::Input::Find("Phone/Apps/Mail")->FindChild("Badge")->activeSelf());  // no mail app here
}

TEST_F(HomePageTest, TheBankWidgetShowsEveryAmountWholeAndItsGaugeGrowsFromZeroByItsSign) {
    auto* widget = host::Input::Find("Phone/BankWidget")->GetComponent<PersistBankNotifi>();
    ASSERT_NE(widget, nullptr);
    const host::Rect track = widget->MaskParent->worldRect();
    // Zero sits in the middle of the track, so money and debt each have half of its height.
    const float zero = track.y + track.height / 2;
    for (Money::Cents amount :
         {0, 4400, 139500, 144321, 236666, 578000, -376800, 1234567, 9999999, -9999999, -50}) {
        SCOPED_TRACE(amount);
        widget->ShowBalance(amount);
        host.runner.Frame();
        host::Label* text = widget->BalanceText;
        EXPECT_EQ(text->text(), Money::Format(amount));
        // The preferred width is what the text would need on one line. If it fits in the label's
        // box, give or take half a unit, nothing had to be cut; the nine-million amounts are there
        // to make it tight.
        EXPECT_LE(text->preferredWidth(), text->transform()->rect().width + 0.5f);  // no "…"
        const host::Rect fill = widget->Mask->worldRect();
        const auto colour = widget->Mask->gameObject()->GetComponent<host::Image>()->color();
        // The fill stands on the zero tick, up for money, down for debt, in proportion.
        const float share = std::min(1.f, float(std::abs(Money::Dollars(amount))) / widget->range);
        // Share is the balance in dollars over the widget's range, capped at 1. A balance of half
        // the range fills a quarter of the track, and one at or beyond the range fills its whole
        // half. The sign is left out here and checked by the edge below.
        EXPECT_NEAR(fill.height, share * track.height / 2, 0.5f);
        if (amount != 0) {
            // With y growing upward, a credit has its lower edge on the zero line and a debt its
            // upper edge. An amount of exactly zero has no direction, so it is left out.
            EXPECT_NEAR(amount > 0 ? fill.y : fill.y + fill.height, zero, 0.5f);
        }
        // The colour follows the sign alone: even a debt of 50 cents takes the Below colour, and
        // Ok is kept for exactly zero.
        EXPECT_EQ(colour, amount < 0 ? widget->Below : amount > 0 ? widget->Reach : widget->Ok);
        if (amount == -9999999) screen.Shot("home_bank_widget_debt.png");
        if (amount == 9999999) screen.Shot("home_bank_widget_rich.png");
    }
}

TEST_F(HomePageTest, TheCircleWidgetSaysMemberForOne) {
    host::Object* widget = host::Input::Find("Phone/CircleWidget");
    auto* caption = widget->FindChild("Caption")->GetComponent<host::Label>();
    auto* count = widget->FindChild("MemberCount")->GetComponent<host::Label>();
    // One takes the singular and zero takes the plural; 12 makes sure the choice looks at the
    // number itself and not at a leading digit.
    for (auto [members, word] : {std::pair{0, "members"}, {1, "member"}, {2, "members"}, {12, "members"}}) {
        // No frame is run before the labels are read, so the call itself has to update both the
        // number and the word.
        widget->GetComponent<PersistTeamNotifi>()->ShowMemberCount(members);
        EXPECT_EQ(count->text(), std::to_string(members));
        EXPECT_EQ(caption->text(), word) << members;
    }
}

TEST_F(HomePageTest, ASpeedKeySaysTheSpeedItSetForAMoment) {
    host::Object* card = host::Input::Find("Phone")->FindChild("SpeedWord");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->activeSelf());
    const std::pair<host::KeyCode, const char*> keys[] = {{host::KeyCode::Alpha2, "Speed \u00D75"},
                                                          {host::KeyCode::Alpha3, "Speed \u00D710"},
                                                          {host::KeyCode::Alpha1, "Speed \u00D71"}};
    for (auto [key, word] : keys) {
        host::Input::QueueKeyDown(key);
        // A queued key is handled in the next frame, so one frame is enough for the card to appear
        // with the new word. A later key replaces the word while the card is still up from the one
        // before.
        host.runner.Frame();
        ASSERT_TRUE(card->activeSelf()) << word;
        EXPECT_EQ(card->FindChild("Text")->GetComponent<host::Label>()->text(), word);
        if (key == host::KeyCode::Alpha3) screen.Shot("home_speed_word.png");
    }
    // The loop ends as soon as the card hides, with a limit of 90 frames, so a card that stays up
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 90 && card->activeSelf(); ++i) host.runner.Frame();  // 1.5 real seconds
    EXPECT_FALSE(card->activeSelf());
    // Whole speeds are written without decimals, as in the cases above, while a fractional one
    // keeps its decimal.
    EXPECT_EQ(GameSpeed::WordFor(2.5f), "Speed \u00D72.5");
}

// Adds ways of reading the shade to the home page fixture. Listed and RowSaying look at the
// objects in the panel, so they test what is drawn; Kept, further down, reads the entries behind
// it.
struct ShadeTest : HomePageTest {
    using Lines = std::vector<std::string>;
    // Looked up at each call instead of being stored, as the instance does not exist until SetUp
    // has built the scene.
    NotificationShade* Shade() const { return NotificationShade::Instance; }
    // The shade's list top first: "# App" for a group, then its rows' text.
    Lines Listed() const {
        Lines lines;
        for (host::Object* child : Shade()->list->gameObject()->Children()) {
            // Children that are destroyed or inactive may still hang under the list, and the note
            // for an empty shade lies there too; none of them is a line the player can read as a
            // notification.
            if (child->isDestroyed() || !child->activeSelf() || child->name() == "EmptyNote") continue;
            // Groups and rows keep their text in children of different names: "Title" for a group
            // and "Text" for a row.
            auto* text =
                child->Find(child->name() == "Group" ? "Title" : "Text")->GetComponent<host::Label>();
            lines.push_back((child->name() == "Group" ? "# " : "") + text->text());
        }
        return lines;
    }
    // Gives the first row whose text contains the part, markup included, or null if there is none.
    // Group headings are passed over by name.
    host::Object* RowSaying(const std::string& part) const {
        for (host::Object* child : Shade()->list->gameObject()->Children())
            if (child->name() == "Row" &&
                child->Find("Text")->GetComponent<host::Label>()->text().find(part) != std::string::npos)
                return child;
        return nullptr;
    }
};

TEST_F(ShadeTest, APullFromTheStatusBarListsWhatArrivedNewestFirstByAppAndARowOpensItsPlace) {
    PushThree();
    host.runner.Frames(20);
    PushText("Priya Raman", "Doors open at seven.");  // her banner replaced: one row, the latest line
    host.runner.RunFor(1);
    ASSERT_FALSE(Shade()->IsOpen());
    // Starts 40 below the top edge, on the status bar, and ends 700 below it. Canvas y counts
    // upward, so the smaller end value is a pull downward.
    host::Input::Drag({540, 2160 - 40}, {540, 2160 - 700});
    host.runner.RunFor(1);
    ASSERT_TRUE(Shade()->IsOpen());
    // Messages was pushed first, yet it heads the list because Priya's second text is the latest
    // arrival. Circle and Bank follow, newer before older. Her first message is gone, since the
    // second replaced the banner of the same identity.
    EXPECT_EQ(Listed(), (Lines{"# Messages", "<b>Priya Raman</b>\nDoors open at seven.", "# Circle",
                               "<b><size=+2>Jonas</size></b> joined your circle.", "# Bank",
                               "<b>\u2212$40.00</b>\nBus pass renewal"}));
    screen.Shot("shade_open.png");
    host::Object* row = RowSaying("Doors open");
    ASSERT_NE(row, nullptr);
    host::Input::TapAt(row->transform()->worldRect().center());
    host.runner.RunFor(2);
    EXPECT_FALSE(Shade()->IsOpen());
    // The tap on the row has to close the shade and also open the app it came from.
    EXPECT_EQ(Messages()->shows, 1);
    // A later banner of an identity whose banner went gets a row of its own.
    host::Input::TapObject("Phone/AppWindow/TitleBar/Close");
    host.runner.RunFor(2);
    NotificationController::Instance->HideNotification(Utility::Text, "Priya Raman");
    host.runner.RunFor(1);
    PushText("Priya Raman", "Thanks for coming!");
    host.runner.RunFor(1);
    // The first group is Messages again. Her earlier banner was hidden before this text was
    // pushed, so there was nothing to replace and the group grows to two rows.
    EXPECT_EQ(Shade()->Groups().front().size(), 2u);
}

// The shade as the saved game keeps it: every row as "App id: lines".
std::vector<std::string> Kept(const NotificationShade& shade) {
    std::vector<std::string> out;
    // Entries run from oldest to newest, the reverse of what Listed reads from the panel, so the
    // last element of the result is the latest notification. Comparing two results checks app, id,
    // lines and order at once.
    for (const NotificationShade::Entry& e : shade.Entries()) {
        std::string row = std::string(Utility::AppName(e.app)) + " " + e.id + ":";
        for (const std::string& line : e.lines) row += " " + line;
        out.push_back(row);
    }
    return out;
}

// A Continue replays the nodes that had not finished; the shade lists what the saved story reached
// and, once the replay has pushed its lines again, what an uninterrupted game lists.
TEST_F(ShadeTest, AfterAContinueTheShadeListsWhatTheUninterruptedGameListed) {
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    // Clears the banners through the controller and waits for them to leave. The shade's entries
    // are then tested against the database without live banners left over from before.
    auto hideAll = [&] {
        for (NotificationView* view : NotificationController::Instance->GetNotificationViewList())
            NotificationController::Instance->HideNotification(view->Id().app, view->Id().id);
        host.runner.RunFor(2);
    };
    {
        DataBank::StoryStep step;  // a bank change pushes its banner inside its node's step
        auto bank = NotificationController::Instance->CreateDataInstance(Utility::Bank, "AmountChange");
        auto& b = dynamic_cast<AmountChange_3_NotificationData&>(*bank);
        b.amount = -4000;
        b.summary = "Bus pass renewal";
        NotificationController::Instance->PushNotification(*bank, "0");
        // The push lies between the step's start and its commit, so the bank entry is part of what
        // the finished step leaves behind.
        step.Commit();
    }
    PushText("Priya Raman", "Are you coming tonight?");
    // Records the first message as story that was reached. The two texts pushed later get no such
    // row, which is what marks them as belonging to a node that had not finished.
    db.Insert("TextHistory", {"ID", "Speaker", "Content"}, {{1, "Priya Raman", "Are you coming tonight?"}});
    host.runner.Frames(20);
    // The reference for both restores: the bank change and Priya's first message, taken before the
    // unfinished node adds anything.
    const auto saved = Kept(*Shade());
    // The next node is under way when the game stops: its lines replace Priya's row and add Ben's.
    PushText("Priya Raman", "We need one more voice.");
    host.runner.Frames(20);
    PushText("Ben Ortiz", "Saturday still on?");
    const auto uninterrupted = Kept(*Shade());
    // Three and not four: the bank row, Priya's row with its text replaced, and Ben's.
    ASSERT_EQ(uninterrupted.size(), 3u);

    hideAll();  // a fresh start shows no banners
    Shade()->Restore();
    // Priya's first line has to be back and Ben's row gone. A restore that merely kept the entries
    // in memory would still list the newer lines.
    EXPECT_EQ(Kept(*Shade()), saved);
    PushText("Priya Raman", "We need one more voice.");  // the replay
    host.runner.Frames(20);
    PushText("Ben Ortiz", "Saturday still on?");
    // The replay repeats the pushes in the same order and with the same pause, so each row has to
    // match, including Priya's, which is replaced and not doubled.
    EXPECT_EQ(Kept(*Shade()), uninterrupted);

    // A second stop before that node finishes restores the same again.
    hideAll();
    Shade()->Restore();
    // The replayed texts were again not written to the history, so stopping a second time must
    // lead to the same starting point, with nothing left over from the first replay.
    EXPECT_EQ(Kept(*Shade()), saved);

    // A save from before the shade was kept shows what its history tells: each contact's latest
    // line and each thread's latest e-mail, as their banners read; new banners join them.
    auto mail = NotificationController::Instance->CreateDataInstance(Utility::Mail, "NewEmail");
    auto& m = dynamic_cast<NewEmail_1_NotificationData&>(*mail);
    m.FromWhom = "Tenants' Union";
    m.Subject = "Meeting minutes";
    NotificationController::Instance->PushNotification(*mail, "7");
    // Taken from a live push, so the row later rebuilt from the mail history is compared with the
    // wording the banner itself produced. The id "7" matches the SitID of the rows inserted below.
    const std::string mailRow = Kept(*Shade()).back();
    // Both mails belong to thread 7, and the later one is the player's own. The expected row is
    // still the one from Tenants' Union, so a player's reply must not count as the latest e-mail.
    db.Insert("MailHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Subject"},
              {{1, 7, "False", "Tenants' Union", "Meeting minutes"}, {2, 7, "True", "Me", "Re: Meeting"}});
    // Dropping the table puts the database in the state of an older save and forces Restore to
    // build its rows from the text and mail histories.
    db.Exec("DROP TABLE ShadeHistory");
    hideAll();
    Shade()->Restore();
    // The bank change is missing because neither history holds it. Saved ends with Priya's row, so
    // its last element stands for her line.
    EXPECT_EQ(Kept(*Shade()), (std::vector<std::string>{saved.back(), mailRow}));
    PushText("Ben Ortiz", "Saturday still on?");
    EXPECT_EQ(Kept(*Shade()).size(), 3u);
}

TEST_F(ShadeTest, TheMoreCardAndTheKeyOpenTheShadeAndTheCloseControlShutsIt) {
    PushThree();
    host.runner.Frames(20);
    PushText("Ben Ortiz", "Saturday still on?");
    host.runner.Frames(20);
    PushText("Mara Lind", "Call me when you can.");
    host.runner.RunFor(1);
    auto* peek =
        NotificationController::Instance->NotificationContainer()->gameObject()->GetComponent<BannerPeek>();
    ASSERT_TRUE(peek->more->activeInHierarchy());
    host::Input::TapAt(peek->more->transform()->worldRect().center());
    host.runner.RunFor(1);
    ASSERT_TRUE(Shade()->IsOpen());
    // Each app adds one heading to its rows: 3 headings and 5 rows make 8. The two banners folded
    // on the home screen are listed like the others.
    EXPECT_EQ(Listed().size(), 8u);  // three apps, five rows
    host::Input::TapObject("Phone/NotificationShade/Panel/Header/Close");
    host.runner.RunFor(1);
    EXPECT_FALSE(Shade()->IsOpen());
    // Closed also means that the panel object is inactive once its slide has ended, so it cannot
    // go on catching taps.
    EXPECT_FALSE(Shade()->panel->activeSelf());
    host::Input::QueueKeyDown(host::KeyCode::N);
    host.runner.RunFor(1);
    EXPECT_TRUE(Shade()->IsOpen());
}

TEST_F(ShadeTest, TheFirstBannerOnTheHomeScreenBringsTheSwipeHintOnce) {
    host::Object* card = host::Input::Find("Phone/BannerHint")->FindChild("Card");
    EXPECT_FALSE(card->activeSelf());
    // Read before the first push, so the 1 found further down is known to come from showing the
    // hint.
    EXPECT_EQ(host::Prefs::GetInt(BannerHint::kShownKey), 0);
    PushText("Ada Brook", "Lunch?");
    host.runner.Frames(30);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(host::Prefs::GetInt(BannerHint::kShownKey), 1);
    screen.Shot("home_banner_hint.png");
    // Nine seconds are long enough for the card to go away without being touched. The stored mark
    // stays, which is why Ben's banner below does not bring the card back.
    host.runner.RunFor(9);
    EXPECT_FALSE(card->activeSelf());
    PushText("Ben Ortiz", "Hello?");
    host.runner.Frames(30);
    EXPECT_FALSE(card->activeSelf());
}

TEST_F(HomePageTest, OverAnOpenAppNoBannerTextIsSmallerThanNinePixelsInTheSmallestWindow) {
    ASSERT_TRUE(host::Input::TapObject("Phone/Apps/Messages/Icon"));
    host.runner.RunFor(2);
    PushThree();
    auto* nc = NotificationController::Instance;
    for (auto [app, id] :
         {std::pair{Utility::Mail, "NewEmail"}, {Utility::News, "NewNews"}, {Utility::Setting, "GameEnd"}})
        nc->PushNotification(nc->CreateDataInstance(app, id), "x");
    host.runner.RunFor(1);
    // One banner for each of the six apps: three from PushThree and three from the loop, so the
    // size check below covers each app's template.
    ASSERT_EQ(nc->GetNotificationViewList().size(), 6u);
    for (NotificationView* view : nc->GetNotificationViewList())
        for (host::Label* label : view->gameObject()->GetComponentsInChildren<host::Label>(true)) {
            const host::RectTransform* rt = label->transform();
            // World height over own height is the factor by which the label is shrunk on its way
            // to the canvas. Multiplied by the font size and the window's scale it gives pixels: a
            // size of 20 at factor 0.9 in a window at half scale comes to 9.
            const float scale = rt->worldRect().height / rt->rect().height;
            // Canvas units to pixels in the smallest window.
            EXPECT_GE(label->effectiveFontSize() * scale * host::WindowBackend::kMinimumScale, 9.f)
                << view->TemplateId() << " " << label->gameObject()->name();
        }
    // Drawn in the smallest window, to look at.
    host::HeadlessBackend smallest{host::WindowBackend::kMinimumScale};
    // Takes the place of the backend that the fixture's screen installed, so the next frame is
    // drawn at the smallest scale.
    smallest.Install();
    host.runner.Frame();
    // The picture is written only when the variable names a folder; no check depends on it.
    if (const char* dir = std::getenv("KEELSTONE_SHOTS"))
        smallest.Screenshot(std::string(dir) + "/app_banner_smallest.png");
}

TEST(BannerAge, SaysHowLongAgoInWholeMinutesThenHours) {
    const std::pair<double, const char*> cases[] = {{0, "now"},     {59.9, "now"},    {60, "1 min"},
                                                    {150, "2 min"}, {3599, "59 min"}, {3600, "1 h"},
                                                    {7300, "2 h"}};
    // Units are cut off, not rounded: 59.9 seconds is still "now", 150 seconds is 2.5 minutes and
    // reads "2 min", and 3599 seconds stays at "59 min" until the full hour. No scene is needed,
    // so this test runs without the fixture.
    for (auto [seconds, text] : cases) EXPECT_EQ(NotificationView::AgeText(seconds), text) << seconds;
}

}  // namespace
