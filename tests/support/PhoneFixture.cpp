/*
 * Builds a phone in the host world and drives it for app tests. BuildPhone sets up the audio, the
 * window and the banner stack, and must come before opening or closing an app or reading banners,
 * since those use the `vc` and `banners` it fills in. Boot builds the app's scene directly, while
 * OpenApp goes through the view controller. Actions advance the world by running frames, and waits
 * end on a condition or a time limit. Sounds are collected by name instead of being played.
 */
#include "PhoneFixture.h"

#include <any>

#include "host/Object.h"
#include "host/Scene.h"
#include "host/input/Input.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "layouts/AppDescriptors.h"
#include "layouts/BannerTemplates.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationShade.h"
#include "notifications/NotificationView.h"
#include "shell/AppController.h"
#include "shell/AudioManager.h"
#include "shell/ViewController.h"
#include "story/AppCallback.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"

using host::Object;

namespace testing_support {

namespace {

// The position is the key the clip gets in the audio map, 0 for "Bank_Notifi" up to 9 for
// "Text_Received", so reordering changes which name is recorded for a key.
constexpr const char* kClips[] = {"Bank_Notifi",    "Button_Default", "Circle_Notifi", "Email_Sent",
                                  "Email_Notifi_A", "Email_Notifi_B", "Text_Sent",     "Text_Notifi_A",
                                  "Text_Notifi_B",  "Text_Received"};

void BuildSystems(std::vector<std::string>& sounds) {
    // The hook is static and keeps a reference to the fixture's list, so it must be cleared before
    // that list is destroyed.
    AudioManaging::AudioManager::PlayClipAtPoint = [&sounds](const AudioManaging::AudioManager::Clip& clip,
                                                             host::Vec3) { sounds.push_back(clip->name); };
    Object* systems = Object::Create("Systems");
    systems->AddComponent<AppExecutionModule>();
    systems->AddComponent<AppCallbackModule>();
    auto* audio = systems->AddComponent<AudioManaging::AudioManager>();
    // The bound repeats the length of kClips; the two have to change together.
    for (int i = 0; i < 10; ++i)
        audio->AudioClipMap.Add(
            i, std::make_shared<AudioManaging::AudioClip>(AudioManaging::AudioClip{kClips[i]}));
}

ViewController* BuildWindow(Object* phone) {
    auto* vc = Object::Create("ViewController", phone)->AddComponent<ViewController>();
    Object* window = Object::Create("AppWindow", phone);
    window->transform()->Stretch();
    Object* content = Object::Create("Content", window);
    content->transform()->SetAnchors({0, 0}, {1, 1});
    content->transform()->SetOffsetMin({0, 0});
    // Leaves a strip of 296 free at the top: in a window 2160 high the content gets 1864.
    content->transform()->SetOffsetMax({0, -296});
    content->AddComponent<host::Mask>();
    Object* down = Object::Create("AppWindowDown", phone);
    down->transform()->Stretch();
    // An empty rectangle of the window's size, 2160 lower, which the panel view gets alongside the
    // window's own.
    down->transform()->SetAnchoredPosition({0, -2160});
    vc->m_appPanelView.AppWindow = window->transform();
    vc->m_appPanelView.AppWindowDown = down->transform();
    vc->m_appPanelView.AppContentPanel = content->transform();
    vc->m_appPanelView.m_lerpSpeed = 9;
    vc->m_appPanelView.m_lerpThreshold = 0.996f;
    // Starts inactive, as no app is open yet.
    window->SetActive(false);
    return vc;
}

}  // namespace

void PhoneFixture::BuildPhone(BannerStack where) {
    BuildSystems(sounds);
    Object* phone = Object::Create("Phone");
    phone->transform()->Stretch();
    vc = BuildWindow(phone);

    RegisterBannerTemplates();
    Object* stack = Object::Create("Banners", phone);
    if (where == BannerStack::OverTheScreen) {
        // Spans the top edge, 96 narrower than the phone: at a width of 1080 that is 984, the
        // width the other branch sets directly.
        stack->transform()->SetAnchors({0, 1}, {1, 1});
        stack->transform()->SetPivot({0.5f, 1});
        stack->transform()->SetSizeDelta({-96, 1400});
    } else {
        // Anchored to the top right corner with its pivot on its left edge, so the stack begins
        // where the screen ends and covers none of it.
        stack->transform()->SetAnchors({1, 1}, {1, 1});
        stack->transform()->SetPivot({0, 1});
        stack->transform()->SetSizeDelta({984, 1400});
    }
    // Keeps spare height in the 1400 high stack from being shared out among the banners.
    stack->AddComponent<host::VerticalLayoutGroup>()->childForceExpandHeight = false;
    banners = Object::Create("NotificationController", phone)->AddComponent<NotificationController>();
    banners->TemplatePath = kBannerFolder;
    banners->m_notificationContainer = stack->transform();
    // The shade's record of every banner, without its panel.
    Object::Create("NotificationShade", phone)->AddComponent<NotificationShade>();
}

// Without this the hook would outlive the fixture and write to a destroyed list.
void PhoneFixture::TearDown() { AudioManaging::AudioManager::PlayClipAtPoint = nullptr; }

// `registerScene` must register the scene name that the app's descriptor gives. The frame lets the
// controller register itself. A failed assertion only returns from Boot; the calling test carries
// on.
void PhoneFixture::Boot(void (*registerScene)()) {
    registerScene();
    host::SceneManager::BuildNow(AppDescriptors::Make(m_app)->SceneName, true);
    host.runner.Frame();
    ASSERT_NE(Controller(), nullptr);
}

AppController* PhoneFixture::Controller() const { return AppController::GetAppController(m_app); }

void PhoneFixture::OpenApp() {
    vc->OpenApp(m_app);
    // The controller may not be registered yet, so it is looked up again on each check. The
    // outcome of the wait is not passed on.
    RunUntil([&] { return Controller() && Controller()->IsShow(); }, 5);
}

void PhoneFixture::CloseApp() {
    vc->CloseAppWindow();
    RunUntil([&] { return !vc->CurrentAppController(); }, 5);
}

// A missing object fails here with a clear message; the frame afterwards lets the tap take effect.
void PhoneFixture::Tap(Object* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(host::Input::Tap(object));
    host.runner.Frame();
}

void PhoneFixture::Tap(const std::string& pathUnderScreen) { Tap(ScreenObject(pathUnderScreen)); }

// The path starts below the app's RootUI, so the controller has to be registered already.
Object* PhoneFixture::ScreenObject(const std::string& pathUnderScreen) const {
    return Controller()->RootUI->gameObject()->Find(pathUnderScreen);
}

void PhoneFixture::RunFor(double seconds) { host.runner.RunFor(seconds); }

bool PhoneFixture::RunUntil(const std::function<bool()>& condition, double seconds) {
    return host.runner.RunUntil(condition, seconds);
}

// The returned callback appends `entry` to `log` when it fires. It copies the entry but refers to
// the log, which must therefore outlive it.
std::shared_ptr<AppCallback> PhoneFixture::Recorder(std::shared_ptr<AppExecution> next,
                                                    const std::string& entry, Lines& log) {
    auto callback = std::make_shared<AppCallback>();
    callback->AppExecution = std::move(next);
    AppCallbackEvent::Listener listener;
    listener.target = this;
    listener.operation = entry;
    listener.call = [&log, entry](const EventData&) { log.push_back(entry); };
    callback->CallbackFuntion.AddListener(listener, std::any());
    return callback;
}

// The controller's list holds banners of any app; this keeps the tested app's, in the same order.
std::vector<NotificationView*> PhoneFixture::Banners() const {
    std::vector<NotificationView*> mine;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (view->Id().app == m_app) mine.push_back(view);
    return mine;
}

PhoneFixture::Lines PhoneFixture::BannerIds() const {
    Lines ids;
    for (NotificationView* view : Banners()) ids.push_back(view->Id().id);
    return ids;
}

std::string PhoneFixture::TextOf(const host::Label* label) { return label ? label->text() : "<none>"; }

}  // namespace testing_support
