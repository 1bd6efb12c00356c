#include "MailAppFixture.h"

#include <any>

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentControl.h"
#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/EmailSlotControl.h"
#include "apps/mail/EmailViewController.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/input/Input.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "layouts/BannerTemplates.h"
#include "layouts/MailAppLayout.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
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

void MailAppFixture::SetUp() {
    AudioManaging::AudioManager::PlayClipAtPoint = [this](const AudioManaging::AudioManager::Clip& clip,
                                                          host::Vec3) { sounds.push_back(clip->name); };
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
    Object* stack = Object::Create("Banners", phone);
    stack->transform()->SetAnchors({0, 1}, {1, 1});
    stack->transform()->SetPivot({0.5f, 1});
    stack->transform()->SetSizeDelta({-96, 1400});
    stack->AddComponent<host::VerticalLayoutGroup>()->childForceExpandHeight = false;
    banners = Object::Create("NotificationController", phone)->AddComponent<NotificationController>();
    banners->TemplatePath = kBannerFolder;
    banners->m_notificationContainer = stack->transform();
}

void MailAppFixture::TearDown() { AudioManaging::AudioManager::PlayClipAtPoint = nullptr; }

void MailAppFixture::Boot() {
    RegisterMailAppScene();
    host::SceneManager::BuildNow("MailApp", true);
    host.runner.Frame();
    ASSERT_NE(App(), nullptr);
}

EmailAppController* MailAppFixture::App() const { return EmailAppController::Instance; }
EmailViewController* MailAppFixture::Pages() const { return App()->EmailViewController; }
EmailListView* MailAppFixture::List() const { return Pages()->EmailListView; }
EmailContentView* MailAppFixture::Thread() const { return Pages()->EmailContentView; }

void MailAppFixture::History(int id, int situation, bool player, const std::string& speaker,
                             const std::string& subject, const std::string& content) {
    db.Insert("MailHistory", {"ID", "SitID", "IsPlayer", "Speaker", "Subject", "Content"},
              {{id, situation, player ? "True" : "False", speaker, subject, content}});
}

std::shared_ptr<EmailExecutionObj> MailAppFixture::Mail(int situation, const std::string& id,
                                                        const std::string& content, bool player) {
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->AppExe_Id = id;
    mail->Situation_Id = situation;
    mail->WithWho = "Ada Brook";
    mail->IsPlayerTalking = player;
    mail->Subject = "Harbour lease";
    mail->Content = content;
    return mail;
}

std::shared_ptr<EmailExecutionObj> MailAppFixture::Then(const std::shared_ptr<EmailExecutionObj>& from,
                                                        const std::shared_ptr<EmailExecutionObj>& to) {
    auto callback = std::make_shared<AppCallback>();
    callback->AppExecution = to;
    const std::string step = from->AppExe_Id + "->" + (to ? to->AppExe_Id : "end");
    AppCallbackEvent::Listener listener;
    listener.target = this;
    listener.operation = step;
    listener.call = [this, step](const EventData&) { ran.push_back(step); };
    callback->CallbackFuntion.AddListener(listener, std::any());
    from->NextEmailCallback.push_back(callback);
    from->NextEmail.push_back(to ? to->Content : "");
    return to;
}

void MailAppFixture::Deliver(const std::shared_ptr<EmailExecutionObj>& node) {
    AppExecutionModule::Instance->Execute(node);
}

void MailAppFixture::OpenApp() {
    vc->OpenApp(Utility::Mail);
    host.runner.RunUntil([&] { return App()->IsShow(); }, 5);
}

void MailAppFixture::CloseApp() {
    vc->CloseAppWindow();
    host.runner.RunUntil([&] { return !vc->CurrentAppController(); }, 5);
}

void MailAppFixture::Tap(Object* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(host::Input::Tap(object));
    host.runner.Frame();
}

void MailAppFixture::Tap(const std::string& pathUnderScreen) { Tap(ScreenObject(pathUnderScreen)); }

void MailAppFixture::OpenThread(int slotIndex) {
    ASSERT_LT(size_t(slotIndex), List()->emailSlots.size());
    Tap(List()->emailSlots[size_t(slotIndex)]->gameObject());
}

void MailAppFixture::RunFor(double seconds) { host.runner.RunFor(seconds); }

MailAppFixture::Lines MailAppFixture::Slots() const {
    Lines lines;
    for (EmailSlotControl* slot : List()->emailSlots)
        lines.push_back(std::string(slot->UnreadDotMark->activeSelf() ? "* " : "") + Text(slot->m_sender) +
                        " | " + Text(slot->m_subject) + " | " + Text(slot->m_preview));
    return lines;
}

MailAppFixture::Lines MailAppFixture::Blocks() const {
    Lines lines;
    for (EmailContentControl* block : Thread()->EmailList)
        lines.push_back(Text(block->FromWhom) + " > " + Text(block->ToWhom) + ": " + Text(block->Content));
    return lines;
}

MailAppFixture::Lines MailAppFixture::Written() {
    Lines lines;
    for (auto& row : db.Rows("SELECT SitID, IsPlayer, Speaker, Content FROM MailHistory ORDER BY rowid"))
        lines.push_back(row[0] + " " + row[1] + " " + row[2] + ": " + row[3]);
    return lines;
}

MailAppFixture::Lines MailAppFixture::MailBanners() const {
    Lines ids;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (view->Id().app == Utility::Mail) ids.push_back(view->Id().id);
    return ids;
}

Object* MailAppFixture::ScreenObject(const std::string& pathUnderScreen) const {
    return App()->RootUI->gameObject()->Find(pathUnderScreen);
}
