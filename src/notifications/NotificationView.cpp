/*
 * Carries a banner from the copying of its template to the end of its hiding, with the taps,
 * swipes and ageing in between. Update records when the banner last moved, and TakesTaps reads
 * that record before a click may reach OpenNotification. Two flags wind a banner down: m_dismissed
 * hides it but leaves the object in place, while willBeDestroyed is set by HideTransition, which
 * hands over to its callback at the end. The slots and the size ratio live in the
 * NotificationViewInfo beside the view, and the accessors return null or 0 without one.
 */
#include "notifications/NotificationView.h"

#include <algorithm>
#include <cmath>

#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/Translate.h"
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
#include "notifications/NotificationData.h"
#include "notifications/NotificationDataRegistry.h"
#include "notifications/NotificationViewInfo.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "shell/NumberText.h"
#include "shell/Reading.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"

namespace {
// Closes the fraction speed * deltaTime of the gap left to 1, so steps shrink as p nears it: at
// speed 10 and 0.02 s frames, p goes 0, 0.2, 0.36. The clamp keeps a long frame from overshooting,
// and a stopped clock leaves p where it is.
float Step(float p, float speed) { return host::Lerp(p, 1.f, host::Clamp01(speed * host::Time::deltaTime)); }
}  // namespace

::NotificationViewInfo* NotificationView::NotificationViewInfo() const {
    return GetComponent<::NotificationViewInfo>();
}

host::Image* NotificationView::Icon() const {
    auto* info = NotificationViewInfo();
    return info ? info->m_icon : nullptr;
}

host::Label* NotificationView::Title() const {
    auto* info = NotificationViewInfo();
    return info ? info->m_title : nullptr;
}

host::RectTransform* NotificationView::CustomizablePanel() const {
    auto* info = NotificationViewInfo();
    return info ? info->m_customPanel : nullptr;
}

// A ratio of height to width, not a length.
float NotificationView::Height() const {
    auto* info = NotificationViewInfo();
    return info ? info->AspectRatio() : 0.f;
}

// A Persistent record drops the ratio given here and stores its measured one again, so the growing
// in ShowTransition does not resize it.
void NotificationView::SetHeight(float ratio) {
    if (auto* info = NotificationViewInfo()) info->SetAspectRatio(ratio);
}

void NotificationView::SetScale(float s) { transform()->SetLocalScale({s, s, s}); }

NotificationView* NotificationView::CreateNotificationView(const std::string& templateId,
                                                           const NotificationId& id) {
    NotificationController* controller = host::Find<NotificationController>();
    if (!controller || !controller->NotificationContainer()) return nullptr;
    const NotificationTemplate* entry = nullptr;
    if (!controller->TemplateManager().TryGetTemplate(id.app, templateId, entry)) return nullptr;
    // Built under the inactive sample holder and then moved, so the copy wakes up complete, with
    // every slot of its builder set.
    host::Object* staging = controller->TemplateManager().SampleHolder();
    host::Object* copy = host::Instantiate(entry->prefab, staging);
    if (!copy) return nullptr;
    auto* view = copy->GetComponent<NotificationView>();
    if (!view) {
        // Without this the useless copy would stay behind under the sample holder.
        host::DestroyImmediate(copy);
        return nullptr;
    }
    // Only the identifier is taken from id; the app stays the one the template carries.
    view->m_id.id = id.id;
    // Counted up before use, so the first banner gets 1 and 0 is left to views not made here.
    view->m_serial = ++s_made;
    copy->SetParent(controller->NotificationContainer()->gameObject());
    copy->SetAsLastSibling();
    return view;
}

void NotificationView::OnEnable() {
    if (m_listening) return;  // one listener for the banner's whole life, however often it wakes
    if (auto* button = GetComponent<host::Button>()) {
        // The listener holds a Ref, so a click after the banner is gone does nothing. TakesTaps is
        // asked at the moment of the click.
        button->onClick.AddListener([self = host::Ref<NotificationView>(this)] {
            if (NotificationView* v = self.Get(); v && v->TakesTaps()) v->OpenNotification();
        });
        m_listening = true;
    }
}

bool NotificationView::AboutWhatIsOnScreen() const {
    const AppController* app = Utility::GetAppController(m_id.app);
    return app && app->ShowsItem(m_id.id);
}

void NotificationView::Update() {
    // The player is reading what it announces: it goes to the shade, not over the page.
    if (!m_dismissed && !willBeDestroyed && AboutWhatIsOnScreen()) Dismiss();
    // Real time, so the age and the quiet period run on while the game clock is stopped or sped
    // up.
    const double now = host::Time::unscaledTime;
    if (m_shownSince < 0) m_shownSince = now;
    const host::Rect rect = transform()->worldRect();
    // A change of size counts as a move too, so a banner still growing keeps restarting its quiet
    // time.
    if (rect.x != m_lastRect.x || rect.y != m_lastRect.y || rect.width != m_lastRect.width ||
        rect.height != m_lastRect.height) {
        m_lastRect = rect;
        m_movedAt = now;
    }
    if (auto* info = NotificationViewInfo(); info && info->m_age)
        info->m_age->SetText(AgeText(now - m_shownSince));
}

bool NotificationView::TakesTaps() const {
    // A negative m_movedAt means Update has not yet noted a place, and no tap counts before that.
    // With 0.3 quiet seconds, a move at 10.0 holds taps off until 10.3.
    return !m_dismissed && !willBeDestroyed && m_movedAt >= 0 &&
           host::Time::unscaledTime - m_movedAt >= tapQuietSeconds;
}

std::string NotificationView::AgeText(double seconds) {
    // Part units are cut off: 59 s is "now", 119 s is 1 min and 7199 s is 1 h. Hours are the
    // largest unit, so a day and an hour reads 25 h.
    const int minutes = int(seconds / 60);
    if (minutes < 1) return _("now");
    if (minutes < 60) return host::FillIn(_("{n} min"), {{"n", std::to_string(minutes)}});
    return host::FillIn(_("{n} h"), {{"n", std::to_string(minutes / 60)}});
}

void NotificationView::SetFade(float alpha) {
    if (auto* group = GetComponent<host::CanvasGroup>()) group->SetAlpha(alpha);
}

host::Vec2 NotificationView::SwipeOf(const host::PointerEventData& e) const {
    // Measured from the press, not the last frame, so moving the finger back shortens the swipe
    // and undoes the fade.
    return e.position - e.pressPosition;
}

void NotificationView::OnBeginDrag(host::PointerEventData&) {}

void NotificationView::OnDrag(host::PointerEventData& e) {
    if (m_dismissed) return;
    const host::Vec2 d = SwipeOf(e);
    const float reach = std::max(std::abs(d.x), d.y);  // sideways, or up (y grows upward)
    // At most 0.6 is taken away, so the banner stays visible under the finger: 120 of 240 units
    // gives 0.7. A purely downward drag has a reach of 0 and fades nothing.
    SetFade(1 - 0.6f * host::Clamp01(reach / swipeDistance));
}

void NotificationView::OnEndDrag(host::PointerEventData& e) {
    if (m_dismissed) return;
    const host::Vec2 d = SwipeOf(e);
    if (std::max(std::abs(d.x), d.y) >= swipeDistance)
        Dismiss();
    else
        SetFade(1);
}

void NotificationView::Dismiss() {
    if (m_dismissed) return;
    m_dismissed = true;
    SetFade(0);
    // Hidden by alpha alone, it could still catch touches meant for what lies behind it.
    if (auto* group = GetComponent<host::CanvasGroup>()) group->blocksRaycasts = false;
    // Out of the stack: the banners below close the gap.
    if (auto* info = NotificationViewInfo(); info && info->m_layoutElement)
        info->m_layoutElement->ignoreLayout = true;
    host::Invalidate();
}

void NotificationView::OpenNotification() {
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    // The subclass's own action comes first, so it runs even when there is no window to open.
    OnClick();
    ViewController* window = host::Find<ViewController>();
    if (!window) return;
    window->OpenApp(m_id.app);
    // Then what the banner is about; apps without items of their own just stay open.
    if (AppController* app = Utility::GetAppController(m_id.app)) app->ShowItem(m_id.id);
}

host::Routine NotificationView::ShowTransition(float speed, float threshold) {
    // The banner can be destroyed between frames, so each pass fetches it anew through the Ref
    // instead of using this.
    host::Ref<NotificationView> self(this);
    float p = 0;
    // Read before SetHeight(0) below overwrites the stored ratio.
    float target = Height();
    if (Reading::ReduceMotion()) {
        // In its place at once, fading in.
        SetHeight(target);
        SetScale(1);
        for (float t = 0; t < Reading::kFadeSeconds; t += host::Time::deltaTime) {
            NotificationView* v = self.Get();
            // Leaving on Dismissed keeps the fade-in from raising the alpha of a banner that was
            // just swiped away.
            if (!v || v->willBeDestroyed || v->Dismissed()) co_return;
            Reading::SetAlpha(v->gameObject(), t / Reading::kFadeSeconds);
            co_await host::NextFrame();
        }
        if (NotificationView* v = self.Get(); v && !v->Dismissed()) Reading::SetAlpha(v->gameObject(), 1);
        co_return;
    }
    SetScale(0);
    SetHeight(0);
    while (true) {
        NotificationView* v = self.Get();
        // HideTransition has taken over once willBeDestroyed is set; going on would have both
        // routines writing the scale.
        if (!v || v->willBeDestroyed) co_return;
        p = Step(p, speed);
        if (p < threshold * 0.5f) v->SetHeight(host::Lerp(0, target, 2 * p));
        if (p > threshold * 0.5f) {
            v->SetHeight(target);
            v->SetScale((p - threshold * 0.5f) * 2);
            if (p > threshold) {
                v->SetScale(1);
                co_return;
            }
        }
        co_await host::NextFrame();
    }
}

host::Routine NotificationView::HideTransition(float speed, float threshold,
                                               std::function<void(NotificationView*)> afterHide,
                                               NotificationView* notificationView) {
    host::Ref<NotificationView> self(this);
    // From here taps are refused and a running ShowTransition ends at its next pass.
    willBeDestroyed = true;
    float p = 0;
    SetScale(1);
    // Out of sight already, it has nothing to fade.
    if (Reading::ReduceMotion() && !Dismissed()) {
        for (float t = 0; t < Reading::kFadeSeconds; t += host::Time::deltaTime) {
            NotificationView* v = self.Get();
            if (!v) co_return;
            Reading::SetAlpha(v->gameObject(), 1 - t / Reading::kFadeSeconds);
            co_await host::NextFrame();
        }
        NotificationView* v = self.Get();
        if (!v) co_return;
        v->SetScale(0);
        if (afterHide) afterHide(notificationView);
        co_return;
    }
    while (true) {
        NotificationView* v = self.Get();
        if (!v) co_return;
        p = Step(p, speed);
        // Doubling p brings the scale to 0 at p = 0.5; p = 0.2 gives 0.6. The loop ends at half
        // the threshold, and the exact 0 is set there.
        v->SetScale(host::Lerp(1, 0, host::Clamp01(2 * p)));
        if (p > threshold * 0.5f) {
            v->SetScale(0);
            // Called once the banner is at scale 0, and skipped if it was destroyed on the way. It
            // receives the pointer passed in, not this view.
            if (afterHide) afterHide(notificationView);
            co_return;
        }
        host::Log::Info(DataBank::FormatFloat(p));
        co_await host::NextFrame();
    }
}

void NotificationView::Initialize(Utility::App app, const std::string& templateId,
                                  const std::string& notificationIdentifier) {
    m_id = {app, notificationIdentifier};
    m_templateId = templateId;
    if (AppInfo* info = Utility::GetAppInfo(app)) {
        SetIcon(info->AppIcon);
        SetTitle(info->AppName);
    }
}

void NotificationView::SetIcon(const std::string& pictureName) { ShellArt::SetPicture(Icon(), pictureName); }

void NotificationView::SetTitle(const std::string& title) { ShellArt::SetText(Title(), title); }

std::unique_ptr<NotificationData> NotificationView::CreateDataInstance() const {
    // The record class is looked up by name, and a name that yields no record gives nullptr. The
    // view's own app and template id then replace what the record's constructor set; the
    // identifier is not copied.
    std::unique_ptr<NotificationData> data = NotificationDataRegistry::Create(NotificationDataReflection);
    if (!data) return nullptr;
    data->app = m_id.app;
    data->templateId = m_templateId;
    return data;
}
