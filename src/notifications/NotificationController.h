#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/ui/Event.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationViewTemplateManager.h"
#include "shell/Utility.h"

namespace host {
class RectTransform;
}
class NotificationView;

// Raises, replaces and takes down the banners at the top of the home screen. A banner's identity
// is the app plus the identifier it was pushed under; banners stack newest on top.
class NotificationController : public host::SingleInstance<NotificationController> {
public:
    struct NotificationId {
        Utility::App app = Utility::Text;
        std::string id;
        bool operator==(const NotificationId& other) const { return app == other.app && id == other.id; }
        bool operator!=(const NotificationId& other) const { return !(*this == other); }
    };

    std::string TemplatePath;  // "/Resources/<folder>"
    host::RectTransform* m_notificationContainer = nullptr;
    float m_lerpSpeed = 10.f;
    float m_lerpThreshold = 0.997f;

    NotificationViewTemplateManager& TemplateManager() { return m_templateManager; }
    host::RectTransform* NotificationContainer() const { return m_notificationContainer; }

    void PushNotification(NotificationData& data, const std::string& notificationIdentifier);
    // The same for a record straight from CreateDataInstance; a missing one shows nothing.
    void PushNotification(const std::unique_ptr<NotificationData>& data,
                          const std::string& notificationIdentifier) {
        if (data) PushNotification(*data, notificationIdentifier);
    }
    void HideNotification(Utility::App app, const std::string& notificationIdentifier);
    // Takes away the banners an app counted since it was last opened, identified "0" up to count − 1.
    void HideCounted(Utility::App app, int count);
    // The end-of-game banner was tapped; the settings app joins this while it exists.
    host::Event<> OnSummaryAsked;
    // A new record of that template's data class, or nullptr when the app has no such template.
    std::unique_ptr<NotificationData> CreateDataInstance(Utility::App app, const std::string& templateId);
    // The one way game code makes a banner's record: a T for the app's template of T's kind. When
    // the app has no such template, or it takes another record, the answer is nullptr and one line
    // is logged; the caller then shows no banner and the story goes on.
    template <class T>
    std::unique_ptr<T> CreateDataInstance(Utility::App app) {
        const std::string templateId = T().templateId;
        std::unique_ptr<NotificationData> data = CreateDataInstance(app, templateId);
        if (dynamic_cast<T*>(data.get())) return std::unique_ptr<T>(static_cast<T*>(data.release()));
        NoBanner(app, templateId);
        return nullptr;
    }
    // The banners in the container, in child order (ones already on their way out excluded).
    std::vector<NotificationView*> GetNotificationViewList() const;
    void LoadViewTemplates();

    bool tryGetNotificationView(const NotificationId& id, NotificationView*& view) const;
    NotificationView* loadNewTemplate(NotificationView* view, const std::string& templateId);
    void destroyNotification(NotificationView* notificationView);

protected:
    void Start() override;

private:
    static void NoBanner(Utility::App app, const std::string& templateId);

    NotificationViewTemplateManager m_templateManager;
};
