/*
 * Sets up a NotificationController on a plain container with small templates of its own, so tests
 * can push banners and read back the stack without the real artwork. The constructor registers
 * data classes and templates first, then adds the controller and runs the frame in which it loads
 * them. Tests go through Push, which returns the resulting view, and Stack, which gives the order
 * as text.
 */
#pragma once
#include <string>

#include "BareBanner.h"
#include "TestSupport.h"
#include "host/Object.h"
#include "host/Resources.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationDataRegistry.h"
#include "notifications/NotificationView.h"
#include "notifications/NotificationViewInfo.h"
#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/MessageFrom_0.h"
#include "notifications/templates/NewTeam_4.h"

// A phone-less stage for banners: a 1000-wide container and small templates of our own, so the
// machinery is tested apart from how the real banners look.
struct BannerFixture {
    testing_support::HostFixture host;
    NotificationController* controller = nullptr;
    host::Object* container = nullptr;
    static constexpr const char* kFolder = "/Resources/TestBanners";

    BannerFixture() {
        // Resources are shared between tests, so whatever an earlier one registered is dropped
        // before the templates below go in.
        host::Resources::Clear();
        RegisterNotificationDataClasses();
        Template(Utility::Text, "MessageFrom", false);
        Template(Utility::Mail, "MessageFrom", false);  // same template id under another app
        Template(Utility::Bank, "Pinned", true);
        testing_support::RegisterDefaultBanner(kFolder);
        host::Object* root = host::Object::Create("Phone");
        root->transform()->Stretch();
        container = host::Object::Create("Banners", root);
        container->transform()->SetSizeDelta({1000, 800});
        controller = root->AddComponent<NotificationController>();
        controller->TemplatePath = kFolder;
        controller->m_notificationContainer = container->transform();
        // Speed and threshold are fixed here, so how soon a moving banner settles in these tests
        // doesn't hang on the controller's defaults.
        controller->m_lerpSpeed = 10;
        controller->m_lerpThreshold = 0.997f;
        host.runner.Frame();  // the controller loads the templates at its first frame
    }
    ~BannerFixture() { host::Resources::Clear(); }

    // A bare banner with one label slot, carrying the MessageFrom view.
    static void Template(Utility::App app, const std::string& templateId, bool persistent) {
        testing_support::RegisterBareBanner(
            kFolder, app, templateId, "MessageFrom_0_NotificationData",
            [](host::Object* o) {
                auto* view = o->AddComponent<MessageFrom_0_NotificationView>();
                // The view writes its text into this label, so the slot has to be filled when the
                // template is built.
                view->Message = host::Object::Create("Message", o)->AddComponent<host::Label>();
                return view;
            },
            persistent);
    }

    // Creates the data, fills it, pushes it and looks the view up again. Null means that no data
    // could be made for the template or that no view was found under the app and id. The message
    // is set only on data of the MessageFrom class; other data is pushed as it was created.
    NotificationView* Push(Utility::App app, const std::string& templateId, const std::string& id,
                           const std::string& message = "hi") {
        auto data = controller->CreateDataInstance(app, templateId);
        if (!data) return nullptr;
        if (auto* m = dynamic_cast<MessageFrom_0_NotificationData*>(data.get())) m->Message = message;
        controller->PushNotification(*data, id);
        NotificationView* view = nullptr;
        controller->tryGetNotificationView({app, id}, view);
        return view;
    }

    // Each banner as app name, colon and id, in the controller's own order, so that a test can
    // compare the whole stack with one list.
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (NotificationView* v : controller->GetNotificationViewList())
            out.push_back(std::string(Utility::AppName(v->Id().app)) + ":" + v->Id().id);
        return out;
    }
};
