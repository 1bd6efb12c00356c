/*
 * Turns a filled data record into a banner and takes banners down again. A push checks the
 * template, clears any view under the same identity, creates and fills a new one, reports it to
 * the transcript and the shade, then starts its show transition. Hiding goes through the view's
 * own transition, which is handed the destroy step as a callback. There is no separate list of
 * banners: every lookup walks the container's children, so the container decides what exists.
 * Templates have to be loaded, as Start does, before records can be created or pushed.
 */
#include "notifications/NotificationController.h"

#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationDataRegistry.h"
#include "notifications/NotificationShade.h"
#include "notifications/NotificationView.h"
#include "shell/AppController.h"
#include "shell/ReadAloud.h"
#include "shell/Transcript.h"

namespace {

// What the banner says, line by line, for the play transcript.
void WriteToTranscript(NotificationView& view) {
    // The transcript gets the labels joined as "Ann | Hi", and the read-aloud text is the same
    // string with sentence breaks, "Ann. Hi".
    std::string text;
    if (host::RectTransform* panel = view.CustomizablePanel())
        for (host::Label* label : panel->gameObject()->GetComponentsInChildren<host::Label>(true)) {
            if (label->text().empty()) continue;
            if (!text.empty()) text += " | ";
            text += label->text();
        }
    Transcript::Write("banner", {{"app", std::string(Utility::AppName(view.Id().app))},
                                 {"id", view.Id().id},
                                 {"template", view.TemplateId()},
                                 {"text", text}});
    std::string spoken = text;
    // Each pass swaps three characters for two, so the text shrinks and the loop ends whatever the
    // labels contain.
    for (size_t at; (at = spoken.find(" | ")) != std::string::npos;) spoken.replace(at, 3, ". ");
    // The open app already says what arrives in it.
    const AppController* open = AppController::GetAppController(view.Id().app);
    if (!open || !open->IsShow()) ReadAloud::Banner(std::string(Utility::AppName(view.Id().app)), spoken);
}

}  // namespace

void NotificationController::Start() { LoadViewTemplates(); }

void NotificationController::LoadViewTemplates() { m_templateManager.LoadViewTemplates(TemplatePath); }

// The template's view names its data class as a string and the registry builds the record from
// that name. A missing template or view gives nullptr without a log line here; only an
// unregistered class name is logged.
std::unique_ptr<NotificationData> NotificationController::CreateDataInstance(Utility::App app,
                                                                             const std::string& templateId) {
    const NotificationTemplate* entry = nullptr;
    if (!m_templateManager.TryGetTemplate(app, templateId, entry)) return nullptr;
    NotificationView* view = entry->view.Get();
    if (!view) return nullptr;
    std::unique_ptr<NotificationData> data =
        NotificationDataRegistry::Create(view->NotificationDataReflection);
    if (!data) {
        host::Log::Error("Notification data class not found: " + view->NotificationDataReflection);
        return nullptr;
    }
    // Set from the arguments, over whatever the constructor chose, so the later push looks up the
    // same template that was found here.
    data->app = app;
    data->templateId = templateId;
    return data;
}

void NotificationController::PushNotification(NotificationData& data,
                                              const std::string& notificationIdentifier) {
    if (data.TemplateId().empty()) {
        host::Log::Error("[ERROR] TemplateId Not Set");
        return;
    }
    if (!m_templateManager.IsContainTemplate(data.App(), data.TemplateId())) {
        host::Log::Error("[ERROR] TemplateId Not Found");
        return;
    }
    NotificationId id{data.App(), notificationIdentifier};
    NotificationView* view = nullptr;
    bool replaced = false;
    // Either way the identity ends with one fresh banner: an old one, shown or animating, is
    // replaced rather than refreshed in place.
    if (tryGetNotificationView(id, view)) {
        // Read before the old view is destroyed. A banner already on its way out does not count as
        // replaced, which lets the shade keep its row and add another.
        replaced = !view->willBeDestroyed;
        view = loadNewTemplate(view, data.TemplateId());
    } else {
        view = NotificationView::CreateNotificationView(data.TemplateId(), id);
    }
    if (!view) return;
    // The data reaches the view here, so this has to come before the transcript and the shade,
    // which read their text back from the view's labels.
    view->ResolveNotificationData(data);
    view->gameObject()->SetAsFirstSibling();
    WriteToTranscript(*view);
    if (auto* shade = host::Find<NotificationShade>()) shade->Record(*view, replaced);
    // Comes after Record, so the banner still reaches the shade, while BannerHint and BannerPeek
    // pass over it as dismissed.
    if (view->AboutWhatIsOnScreen()) view->Dismiss();
    StartRoutine(view->ShowTransition(m_lerpSpeed, m_lerpThreshold));
}

void NotificationController::NoBanner(Utility::App app, const std::string& templateId) {
    host::Log::Error("No " + templateId + " banner for " + std::string(Utility::AppName(app)));
}

// A count of 3 hides "2", "1" and "0"; zero or less hides nothing, and a number with no banner is
// skipped by HideNotification.
void NotificationController::HideCounted(Utility::App app, int count) {
    for (int k = count - 1; k >= 0; --k) HideNotification(app, std::to_string(k));
}

void NotificationController::HideNotification(Utility::App app, const std::string& notificationIdentifier) {
    NotificationView* view = nullptr;
    if (!tryGetNotificationView({app, notificationIdentifier}, view)) return;
    // A banner already on its way out needs no second hide.
    if (view->willBeDestroyed) return;
    StartRoutine(view->HideTransition(
        m_lerpSpeed, m_lerpThreshold, [this](NotificationView* v) { destroyNotification(v); }, view));
}

// Filters on the object alone, destroyed or inactive. Callers that care about dismissed or closing
// views test those flags themselves, as BannerHint and BannerPeek do.
std::vector<NotificationView*> NotificationController::GetNotificationViewList() const {
    std::vector<NotificationView*> out;
    if (!m_notificationContainer) return out;
    for (host::Object* child : m_notificationContainer->gameObject()->Children()) {
        if (child->isDestroyed() || !child->activeSelf()) continue;
        if (auto* view = child->GetComponent<NotificationView>()) out.push_back(view);
    }
    return out;
}

// Unlike the list above, this also matches inactive children, so a push replaces a banner that is
// not showing. On failure view is set to nullptr.
bool NotificationController::tryGetNotificationView(const NotificationId& id, NotificationView*& view) const {
    view = nullptr;
    if (!m_notificationContainer) return false;
    for (host::Object* child : m_notificationContainer->gameObject()->Children()) {
        if (child->isDestroyed()) continue;  // replaced or hidden this frame; gone at its end
        auto* candidate = child->GetComponent<NotificationView>();
        if (candidate && candidate->m_id == id) {
            view = candidate;
            return true;
        }
    }
    return false;
}

NotificationView* NotificationController::loadNewTemplate(NotificationView* view,
                                                          const std::string& templateId) {
    // Copied before the view is destroyed, because the replacement must carry the same identity.
    NotificationId id = view->m_id;
    destroyNotification(view);
    return NotificationView::CreateNotificationView(templateId, id);
}

void NotificationController::destroyNotification(NotificationView* notificationView) {
    if (notificationView) host::Destroy(notificationView->gameObject());
}
