#include "TextAppFixture.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include "apps/text/ContactControl.h"
#include "apps/text/ContactsController.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Browser.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "layouts/BannerTemplates.h"
#include "layouts/TextAppLayout.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "notifications/templates/MessageFrom_0.h"
#include "shell/AudioManager.h"
#include "shell/ViewController.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"

using host::Object;

namespace {

constexpr const char* kClips[] = {"Bank_Notifi",    "Button_Default", "Circle_Notifi", "Email_Sent",
                                  "Email_Notifi_A", "Email_Notifi_B", "Text_Sent",     "Text_Notifi_A",
                                  "Text_Notifi_B",  "Text_Received"};

std::string Text(const host::Label* label) { return label ? label->text() : "<none>"; }

}  // namespace

void TextAppFixture::SetUp() {
    host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    backend.Install();
    AudioManaging::AudioManager::PlayClipAtPoint = [this](const AudioManaging::AudioManager::Clip& clip,
                                                          host::Vec3) { sounds.push_back(clip->name); };
    host::Browser::launcher = [this](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    Object* systems = Object::Create("Systems");
    systems->AddComponent<AppExecutionModule>();
    systems->AddComponent<AppCallbackModule>();
    auto* audio = systems->AddComponent<AudioManaging::AudioManager>();
    for (int i = 0; i < 10; ++i)
        audio->AudioClipMap.Add(
            i, std::make_shared<AudioManaging::AudioClip>(AudioManaging::AudioClip{kClips[i]}));

    // The phone's window as the home page builds it: the content area is 1080 × 1864.
    Object* phone = Object::Create("Phone");
    phone->transform()->Stretch();
    vc = Object::Create("ViewController", phone)->AddComponent<ViewController>();
    Object* window = Object::Create("AppWindow", phone);
    window->transform()->Stretch();
    Object* content = Object::Create("Content", window);
    content->transform()->SetAnchors({0, 0}, {1, 1});
    content->transform()->SetOffsetMin({0, 0});
    content->transform()->SetOffsetMax({0, -296});
    content->AddComponent<host::Mask>();
    Object* down = Object::Create("AppWindowDown", phone);
    down->transform()->Stretch();
    down->transform()->SetAnchoredPosition({0, -2160});
    vc->m_appPanelView.AppWindow = window->transform();
    vc->m_appPanelView.AppWindowDown = down->transform();
    vc->m_appPanelView.AppContentPanel = content->transform();
    vc->m_appPanelView.m_lerpSpeed = 9;
    vc->m_appPanelView.m_lerpThreshold = 0.996f;
    window->SetActive(false);

    RegisterBannerTemplates();
    // Beside the screen rather than over it: banners that pile up in a long test must not take
    // the taps meant for the app.
    Object* stack = Object::Create("Banners", phone);
    stack->transform()->SetAnchors({1, 1}, {1, 1});
    stack->transform()->SetPivot({0, 1});
    stack->transform()->SetSizeDelta({984, 1400});
    stack->AddComponent<host::VerticalLayoutGroup>()->childForceExpandHeight = false;
    banners = Object::Create("NotificationController", phone)->AddComponent<NotificationController>();
    banners->TemplatePath = kBannerFolder;
    banners->m_notificationContainer = stack->transform();
}

void TextAppFixture::TearDown() {
    AudioManaging::AudioManager::PlayClipAtPoint = nullptr;
    host::Browser::launcher = nullptr;
}

void TextAppFixture::Boot() {
    RegisterTextAppScene();
    host::SceneManager::BuildNow("TextApp", true);
    host.runner.Frame();
    ASSERT_NE(App(), nullptr);
}

TextAppController* TextAppFixture::App() const { return TextAppController::Instance; }
TextViewController* TextAppFixture::Pages() const { return App()->TextViewController; }
TextProgression* TextAppFixture::Player() const { return App()->TextProg(); }
TextVisualizer* TextAppFixture::View() const { return Player()->textVisualizer; }

void TextAppFixture::History(int id, int situation, bool player, const std::string& speaker,
                             const std::string& content) {
    db.Insert("TextHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Content"},
              {{id, situation, player ? "True" : "False", speaker, content}});
}

TextAppFixture::Node TextAppFixture::Texts(const std::string& speaker, const Lines& lines, bool player,
                                           const std::string& id) {
    auto node = std::make_shared<TextMsgObj>();
    node->AppExe_Id = id.empty() ? speaker + ":" + (lines.empty() ? "" : lines[0]) : id;
    node->Situation_Id = 7;
    node->speaker = speaker;
    node->playerTalking = player;
    node->message = lines;
    return node;
}

TextAppFixture::Node TextAppFixture::Then(const Node& from, const Node& to) {
    auto callback = std::make_shared<AppCallback>();
    callback->AppExecution = to;
    const std::string step = from->AppExe_Id + "->" + (to ? to->AppExe_Id : "end");
    AppCallbackEvent::Listener listener;
    listener.target = this;
    listener.operation = step;
    listener.call = [this, step](const EventData&) { ran.push_back(step); };
    callback->CallbackFuntion.AddListener(listener, std::any());
    from->nextText.push_back(callback);
    from->nextmessage.push_back(to && !to->message.empty() ? to->message[0] : "");
    return to;
}

void TextAppFixture::Deliver(const Node& node) { AppExecutionModule::Instance->Execute(node); }

void TextAppFixture::OpenApp() {
    vc->OpenApp(Utility::Text);
    RunUntil([&] { return App()->IsShow(); }, 5);
}

void TextAppFixture::CloseApp() {
    vc->CloseAppWindow();
    RunUntil([&] { return !vc->CurrentAppController(); }, 5);
}

void TextAppFixture::OpenContact(const std::string& name) {
    TapRow(name);
    // Let the page finish sliding in, so taps land where a player would see things.
    RunUntil([&] { return !Pages()->m_pageSwitchingRoutine.IsRunning(); }, 5);
}

void TextAppFixture::TapRow(const std::string& name) {
    host.runner.Frame();  // rows made since the last frame are laid out before a finger finds them
    ContactControl* row = nullptr;
    for (ContactControl* c : Pages()->ContactsController->m_contactsList)
        if (c->CurrentName() == name) row = c;
    ASSERT_NE(row, nullptr) << "no row for " << name;
    Tap(row->gameObject());
}

void TextAppFixture::Back() {
    Tap("ConversationPage/Header/Back");
    RunUntil([&] { return !Pages()->m_pageSwitchingRoutine.IsRunning(); }, 5);
}

void TextAppFixture::Tap(Object* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(host::Input::Tap(object));
    host.runner.Frame();
}

void TextAppFixture::Tap(const std::string& pathUnderScreen) { Tap(ScreenObject(pathUnderScreen)); }

void TextAppFixture::RunFor(double seconds) { host.runner.RunFor(seconds); }

bool TextAppFixture::RunUntil(const std::function<bool()>& condition, double seconds) {
    return host.runner.RunUntil(condition, seconds);
}

double TextAppFixture::Now() const { return host::Time::time; }

TextAppFixture::Lines TextAppFixture::Bubbles() const {
    Lines lines;
    for (Object* bubble : View()->BubbleList) {
        auto* controller = bubble->GetComponent<TextMessageController>();
        auto* label = bubble->GetChild(bubble->childCount() - 1)->GetComponent<host::Label>();
        lines.push_back(std::string(controller->fromPlayer ? "> " : "< ") + Text(label));
    }
    return lines;
}

TextAppFixture::Lines TextAppFixture::Rows() const {
    Lines lines;
    Object* list = Pages()->ContactsController->ContactContainer->gameObject();
    for (Object* child : list->Children()) {
        auto* row = child->GetComponent<ContactControl>();
        if (!row || child->isDestroyed()) continue;
        lines.push_back(std::string(row->StarMark->activeSelf() ? "* " : "") + Text(row->m_name) + " | " +
                        row->m_messagePreview->text());
    }
    return lines;
}

TextAppFixture::Lines TextAppFixture::Written() {
    Lines lines;
    for (auto& row : db.Rows("SELECT SitID, IsPlayer, Speaker, Content FROM TextHistory ORDER BY ID"))
        lines.push_back(row[0] + " " + row[1] + " " + row[2] + ": " + row[3]);
    return lines;
}

TextAppFixture::Lines TextAppFixture::TextBanners() const {
    Lines ids;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (view->Id().app == Utility::Text)
            ids.push_back(view->Id().id + ": " +
                          Text(static_cast<MessageFrom_0_NotificationView*>(view)->Message));
    return ids;
}

host::Image* TextAppFixture::Indicator() const {
    return Player()->typingBubble->gameObject()->GetComponent<host::Image>();
}

float TextAppFixture::IndicatorAlpha() const { return Indicator()->color().a; }

float TextAppFixture::PanelHeight() const { return View()->panel->rect().height; }

std::string TextAppFixture::ChoiceLabel(int i) const {
    return Text(i == 0 ? Player()->choiceText1 : Player()->choiceText2);
}

int TextAppFixture::Count(const std::string& sound) const {
    return int(std::count(sounds.begin(), sounds.end(), sound));
}

Object* TextAppFixture::ScreenObject(const std::string& pathUnderScreen) const {
    return App()->RootUI->gameObject()->Find(pathUnderScreen);
}

void TextAppFixture::Shot(const std::string& name) {
    if (const char* dir = std::getenv("KEELSTONE_SHOTS")) backend.Screenshot(std::string(dir) + "/" + name);
    backend.renderer().Render(true);
}

host::Color TextAppFixture::Pixel(float x, float yFromTop) {
    host::Vec2 d = backend.renderer().CanvasToDevice({x, 2160 - yFromTop});
    return backend.renderer().PixelAt(int(d.x), int(d.y));
}
