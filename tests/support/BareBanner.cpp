/*
 * Registers small notification templates made in code, so banner tests need no real layouts.
 * Registration only stores a factory under a folder; the objects are built when that factory is
 * called with a parent.
 */
#include "BareBanner.h"

#include "host/Object.h"
#include "host/Resources.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationView.h"
#include "notifications/NotificationViewInfo.h"

namespace testing_support {

void RegisterBareBanner(const std::string& folder, Utility::App app, const std::string& templateId,
                        const std::string& dataClass,
                        const std::function<NotificationView*(host::Object*)>& addView, bool persistent) {
    // The app's number is part of the name, so one templateId can serve several apps: "Plain" for
    // the app with value 2 becomes "Plain_2".
    std::string name = templateId + "_" + std::to_string(int(app));
    // Everything is captured by copy, addView included, because the parameters are references that
    // may be gone by the time the factory runs.
    host::Resources::Register(folder, {name, [=](host::Object* parent) {
                                           host::Object* o = host::Object::Create(name, parent);
                                           o->transform()->SetSizeDelta({1000, 250});
                                           o->AddComponent<host::Image>();
                                           o->AddComponent<host::Button>();
                                           auto* info = o->AddComponent<NotificationViewInfo>();
                                           info->m_layoutElement = o->AddComponent<host::LayoutElement>();
                                           // Height over width of the size set above: 250 / 1000 =
                                           // 0.25. Change both together.
                                           info->m_aspectRatio = 0.25f;
                                           info->Persistent = persistent;
                                           // addView must return a valid view, as its identity
                                           // fields are filled in straight afterwards.
                                           NotificationView* view = addView(o);
                                           view->m_id.app = app;
                                           view->m_templateId = templateId;
                                           view->NotificationDataReflection = dataClass;
                                           return o;
                                       }});
}

// The object carries no view or label; it only has to be found under this name.
void RegisterDefaultBanner(const std::string& folder) {
    host::Resources::Register(folder, {"DefaultNotificationView", [](host::Object* parent) {
                                           return host::Object::Create("DefaultNotificationView", parent);
                                       }});
}

}  // namespace testing_support
