#include "NewsAppFixture.h"

#include <cstdint>
#include <filesystem>

#include "apps/news/NewsAppController.h"
#include "apps/news/NewsOperations.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "layouts/BannerTemplates.h"
#include "layouts/NewsAppLayout.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/ViewController.h"
#include "story/AppCallback.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"

using host::Object;

namespace {

// A 3 × 2 red PNG.
const std::vector<uint8_t> kPicture = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12,
    0x16, 0xF1, 0x4D, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
    0xCF, 0xC0, 0x00, 0x41, 0x0C, 0x70, 0x16, 0x00, 0x41, 0xD2, 0x05, 0xFB, 0x87, 0xF0, 0xB9,
    0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

void NewsAppFixture::SetUp() {
    host::Storage::SetAppDataPath(assets.path());
    std::filesystem::create_directories(assets.File("news_pic"));
    host::Storage::WriteAllBytes(assets.File("news_pic/harbour.png"), kPicture);
    host::Storage::WriteAllText(assets.File("news_pic/broken.png"), "not a picture");

    Object* systems = Object::Create("Systems");
    systems->AddComponent<AppExecutionModule>();
    systems->AddComponent<AppCallbackModule>();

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

void NewsAppFixture::Boot() {
    RegisterNewsAppScene();
    host::SceneManager::BuildNow("NewsApp", true);
    host.runner.Frame();
    ASSERT_NE(App(), nullptr);
}

NewsAppController* NewsAppFixture::App() const { return NewsAppController::Instance; }

void NewsAppFixture::Shown(int order, const std::string& title, const std::string& icon) {
    db.Insert("News", {"ID", "Title", "Content", "Icon", "ShowOrder"},
              {{"h" + std::to_string(order), title, "About " + title, icon, order}});
}

std::shared_ptr<NewsExec> NewsAppFixture::Item(const std::string& id, const std::string& title,
                                               const std::string& icon) {
    db.Insert("News", {"ID", "Title", "Content", "Icon", "ShowOrder"},
              {{id, title, "About " + title, icon, 0}});
    auto news = std::make_shared<NewsExec>();
    news->AppExe_Id = id;
    news->title = title;
    news->description = "About " + title;
    news->iconPath = icon;
    news->appCallback = std::make_shared<AppCallback>();
    AppCallbackEvent::Listener listener;
    listener.target = this;
    listener.operation = "finished " + id;
    listener.call = [this, id](const EventData&) { finished.push_back(id); };
    news->appCallback->CallbackFuntion.AddListener(listener, std::any());
    return news;
}

void NewsAppFixture::Deliver(const std::shared_ptr<NewsExec>& node) {
    AppExecutionModule::Instance->Execute(node);
}

void NewsAppFixture::Open() {
    vc->OpenApp(Utility::News);
    host.runner.RunUntil([&] { return App()->IsShow(); }, 5);
}

void NewsAppFixture::Close() {
    vc->CloseAppWindow();
    host.runner.RunUntil([&] { return !vc->CurrentAppController(); }, 5);
}

NewsAppFixture::Lines NewsAppFixture::Feed() const {
    Lines titles;
    for (Object* entry : App()->NewsOperations->contentContainer->gameObject()->Children()) {
        if (entry->isDestroyed()) continue;
        if (Object* title = entry->Find("Title and Icon/Title/TitleFill"))
            titles.push_back(title->GetComponent<host::Label>()->text());
    }
    return titles;
}

NewsAppFixture::Lines NewsAppFixture::NewsBanners() const {
    Lines ids;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (view->Id().app == Utility::News) ids.push_back(view->Id().id);
    return ids;
}

NewsAppFixture::Lines NewsAppFixture::Orders() {
    Lines lines;
    for (auto& row : db.Rows("SELECT Title, ShowOrder FROM News ORDER BY rowid"))
        lines.push_back(row[0] + " " + row[1]);
    return lines;
}
