#include "player/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailExecutionManager.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/EmailSlotControl.h"
#include "apps/mail/EmailViewController.h"
#include "apps/news/NewsAppController.h"
#include "apps/text/ContactControl.h"
#include "apps/text/ContactsController.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/input/EventSystem.h"
#include "host/input/Input.h"
#include "host/input/KeyboardFocus.h"
#include "host/speech/Speech.h"
#include "host/ui/BackControl.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "shell/AppController.h"
#include "shell/AppGrid.h"
#include "shell/AppInfo.h"
#include "shell/Transcript.h"
#include "shell/ViewController.h"
#include "start/ButtonControl.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"
#include "start/StartingModule.h"
#include "start/StartingPageControl.h"

using host::Object;

namespace {

// A person glances before tapping again; at high time scales the frame count is what holds.
constexpr double kThinkSeconds = 0.4;
constexpr uint64_t kThinkFrames = 2;
// How long a look at an app without anything to answer lasts (news, bank, circle).
constexpr double kLookSeconds = 1.5;
// A window in which nothing has happened for this long (in game seconds and in frames) is
// closed, so one stuck screen cannot hold the whole run.
constexpr double kStallSeconds = 120;
constexpr uint64_t kStallFrames = 600;
// After tapping the GameEnd banner, the end-of-game screen counts as seen after this long.
constexpr double kEndLookSeconds = 1.0;

bool Near(host::Vec3 a, host::Vec3 b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f; }

bool Active(const Object* o) { return o && o->activeInHierarchy(); }

// The view that pushed a banner is fully grown once its scale reaches 1.
bool Grown(const NotificationView* view) { return view->transform()->localScale().x >= 0.999f; }

std::vector<NotificationView*> Banners() {
    NotificationController* banners = host::Find<NotificationController>();
    if (!banners) return {};
    std::vector<NotificationView*> views;
    for (NotificationView* view : banners->GetNotificationViewList())
        if (view && !view->willBeDestroyed && Active(view->gameObject())) views.push_back(view);
    return views;
}

NotificationView* FindBanner(Utility::App app, const std::string& id) {
    for (NotificationView* view : Banners())
        if (view->Id().app == app && view->Id().id == id) return view;
    return nullptr;
}

Utility::App AppOf(const AppController* controller) {
    return controller && controller->AppInfo ? controller->AppInfo->App : Utility::COUNT;
}

bool GameLogUp(const AppController* current) {
    const SettingAppController* settings = host::Find<SettingAppController>();
    if (AppOf(current) != Utility::Setting || !current->IsShow() || !settings) return false;
    const SettingViewController* view = settings->ViewController;
    if (!view) return false;
    for (const host::RectTransform* page : {view->GameLogGE, view->GameLogBE})
        if (page && page->gameObject()->activeInHierarchy()) return true;
    return false;
}

bool WindowMoving() {
    ViewController* vc = host::Find<ViewController>();
    return vc && vc->m_appPanelView.m_appPanelShowTransition.IsRunning();
}

TextMsgObjManager* TextQueue() {
    TextAppController* text = host::Find<TextAppController>();
    return text ? text->TextMsgObjManager : nullptr;
}

// The contact's node has shown all its messages and offers two replies.
bool WaitsForChoice(const std::string& speaker) {
    TextMsgObjManager* queue = TextQueue();
    if (!queue) return false;
    std::vector<std::string> labels;
    std::vector<AppCallbackPtr> callbacks;
    std::string current;
    return queue->TryGetCallback(speaker, labels, callbacks) && callbacks.size() == 2 &&
           !queue->TryGetCurrentMsg(speaker, current);
}

bool HasPendingNode(const std::string& speaker) {
    TextMsgObjManager* queue = TextQueue();
    if (!queue) return false;
    for (const std::string& s : queue->GetSpeakerList())
        if (s == speaker) return true;
    return false;
}

EmailExecutionManager* MailQueue() {
    EmailAppController* mail = host::Find<EmailAppController>();
    return mail ? mail->EmailExeManager : nullptr;
}

}  // namespace

std::optional<AutoPlayer::ReplyPolicy> AutoPlayer::ParsePolicy(const std::string& name) {
    if (name == "first") return ReplyPolicy::First;
    if (name == "second") return ReplyPolicy::Second;
    if (name == "random") return ReplyPolicy::Random;
    return std::nullopt;
}

bool AutoPlayer::EndingBannerShown() {
    NotificationView* banner = FindBanner(Utility::Setting, "GameEnd");
    return banner && Grown(banner);
}

void AutoPlayer::Awake() {
    SingleInstance::Awake();
    // Anything in the transcript is a sign that the story is moving.
    m_sink = Transcript::AddSink([this](const nlohmann::json&) {
        m_lastEventAt = host::Time::time;
        m_lastEventFrame = host::Time::frameCount;
    });
}

void AutoPlayer::OnDestroy() {
    Transcript::RemoveSink(m_sink);
    SingleInstance::OnDestroy();
}

void AutoPlayer::Update() {
    if (m_finished || !m_failure.empty()) return;
    if (!m_seeded) {
        m_random.seed(seed);
        m_seeded = true;
    }
    if (host::Time::time < m_readyAt || host::Time::frameCount < m_readyFrame) return;
    // Read aloud, a player by keys listens to the end before the next key.
    if (byKeys && host::Speech::Enabled() && host::Speech::Busy()) return;
    const bool tapped = host::Find<StartingPageControl>() ? ActOnStartPage() : ActOnPhone();
    if (tapped) {
        m_readyAt = host::Time::time + kThinkSeconds;
        m_readyFrame = host::Time::frameCount + kThinkFrames;
    }
}

bool AutoPlayer::Tap(Object* object) {
    if (!Active(object)) return false;
    // Only what a finger could reach: the topmost thing under the point must belong to the
    // object. The centre first; when something lies over it (a banner over the close control),
    // whatever part of the object still shows.
    const host::Rect rect = object->transform()->worldRect();
    const auto reachable = [object](host::Vec2 point) {
        // Off the screen nothing can be touched, even where the tree still has something.
        if (point.x < 0 || point.y < 0 || point.x > host::kCanvasWidth || point.y > host::kCanvasHeight)
            return false;
        Object* hit = host::EventSystem::Raycast(point);
        return hit && (hit == object || hit->IsChildOf(object));
    };
    std::optional<host::Vec2> point;
    if (reachable(rect.center())) point = rect.center();
    constexpr int kSteps = 5;
    for (int j = 0; j < kSteps && !point; ++j)
        for (int i = 0; i < kSteps && !point; ++i) {
            const host::Vec2 p{rect.x + rect.width * (0.1f + 0.8f * float(i) / (kSteps - 1)),
                               rect.y + rect.height * (0.1f + 0.8f * float(j) / (kSteps - 1))};
            if (reachable(p)) point = p;
        }
    if (!point) {
        // Banners that piled up while an app was open can hide what the player needs; a person
        // would tap the one in the way, whose app then takes its banners down.
        Object* hit = host::EventSystem::Raycast(rect.center());
        NotificationView* banner = hit ? hit->GetComponentInParent<NotificationView>() : nullptr;
        return banner && banner->gameObject() != object && TapOnce(banner->gameObject());
    }
    if (byKeys) return PressByKeys(host::EventSystem::Raycast(*point));
    host::Input::TapAt(*point);
    return true;
}

bool AutoPlayer::PressByKeys(Object* reached) {
    m_moved = false;
    Object* target = reached;
    while (target && !target->GetComponent<host::Button>()) target = target->parent();
    host::Button* button = target ? target->GetComponent<host::Button>() : nullptr;
    if (!button) return false;
    if (button->GetComponent<host::BackControl>() && host::KeyboardFocus::BackTarget() == button) {
        host::Input::PressKey(host::KeyCode::Escape);
        return true;
    }
    if (host::KeyboardFocus::RingShown() && host::KeyboardFocus::Focused() == button) {
        m_pendingPick.reset();
        m_repliesHeard = 0;
        host::Input::PressKey(host::KeyCode::Return);
        return true;
    }
    const std::vector<host::KeyboardFocus::Target> targets = host::KeyboardFocus::Targets();
    const int n = int(targets.size());
    int to = -1, from = -1;
    for (int i = 0; i < n; ++i) {
        if (targets[size_t(i)].button == button) to = i;
        if (host::KeyboardFocus::RingShown() && targets[size_t(i)].button == host::KeyboardFocus::Focused())
            from = i;
    }
    if (to < 0) return false;  // not in the focus order: a key player cannot get there
    // From no focus, Tab lands on the first and Shift+Tab on the last.
    const int forward = from < 0 ? to + 1 : (to - from + n) % n;
    const int backward = from < 0 ? n - to : (from - to + n) % n;
    // Shift+Tab, not Up: Up reads on through text before it moves the ring.
    if (forward > backward) host::Input::QueueKeyDown(host::KeyCode::Shift);
    for (int i = 0; i < std::min(forward, backward); ++i) host::Input::PressKey(host::KeyCode::Tab);
    if (forward > backward) host::Input::QueueKeyUp(host::KeyCode::Shift);
    // Enter comes next turn, once the ring is seen on the right button.
    m_moved = true;
    return true;
}

bool AutoPlayer::TapOnce(Object* object) {
    for (const host::Ref<Object>& seen : m_tapped)
        if (seen.Get() == object) return false;
    if (!Tap(object)) return false;
    if (m_moved) return true;  // not tapped yet, only reached
    std::erase_if(m_tapped, [](const host::Ref<Object>& r) { return !r.Get(); });
    m_tapped.emplace_back(object);
    return true;
}

int AutoPlayer::PickReply() {
    if (m_pendingPick) return *m_pendingPick;
    const int pick = DrawReply();
    if (byKeys) m_pendingPick = pick;
    return pick;
}

int AutoPlayer::DrawReply() {
    switch (policy) {
        case ReplyPolicy::Second:
            return 1;
        case ReplyPolicy::Random:
            return int(m_random() % 2);
        default:
            return 0;
    }
}

// --- The start page ----------------------------------------------------------------------------

bool AutoPlayer::ActOnStartPage() {
    StartingPageControl* page = host::Find<StartingPageControl>();
    // Nothing is decided before the page is complete: its profiles are listed (which also means
    // its first frame has shown or hidden the continue control).
    std::vector<ButtonControl*> listed;
    for (ButtonControl* button : page->Buttons)
        if (button && button->Button() && button->Button()->interactable()) listed.push_back(button);
    if (listed.empty()) return false;

    StartChoice choice = start;
    if (choice == StartChoice::None) {
        if (policy == ReplyPolicy::None) return false;
        // A self-playing demo goes on with the stored game, or begins the first life listed.
        choice = Active(page->ContinueButton) ? StartChoice::Continue : StartChoice::NewGame;
    }
    if (choice == StartChoice::Continue) {
        if (!Active(page->ContinueButton)) {
            m_failure = "there is no stored game to continue";
            return false;
        }
        return Tap(page->ContinueButton);
    }

    // A new game: open the choosing panel, turn to the pack's book, tap the profile, confirm it.
    if (!storyPack.empty() && page->CurrentPack() != storyPack) {
        if (!Active(page->ChoosingPanel)) return Tap(page->gameObject()->FindChild("NewGameButton"));
        if (!Active(page->NextBook)) {
            m_failure = "the start page does not list the story " + storyPack;
            return false;
        }
        return Tap(page->NextBook);
    }
    ButtonControl* wanted = start == StartChoice::NewGame ? nullptr : listed.front();
    for (ButtonControl* button : listed)
        if (start == StartChoice::NewGame && button->ProfileId == profileId) wanted = button;
    if (!wanted) {
        std::string ids;
        for (ButtonControl* button : listed)
            ids += (ids.empty() ? "" : ", ") + std::to_string(button->ProfileId);
        m_failure = "there is no profile " + std::to_string(profileId) + " (profiles: " + ids + ")";
        return false;
    }
    if (!Active(page->ChoosingPanel)) return Tap(page->gameObject()->FindChild("NewGameButton"));
    if (page->infoPageRoutine.IsRunning()) return false;
    host::RectTransform* panel = page->ContentPanel;
    const bool panelUp =
        panel && Active(panel->gameObject()) && Near(panel->localPosition(), page->InfoCenterPos);
    std::string shown;
    page->CurrentProfile.TryGetField(DataBank::ProfileEntity::ID, shown);
    if (panelUp && shown == std::to_string(wanted->ProfileId))
        return Tap(panel->gameObject()->Find("ConfirmButton"));
    if (panelUp) return Tap(panel->gameObject()->Find("DismissButton"));
    return Tap(wanted->gameObject());
}

// --- The phone ---------------------------------------------------------------------------------

bool AutoPlayer::ActOnPhone() {
    ViewController* vc = host::Find<ViewController>();
    if (!vc || policy == ReplyPolicy::None) return false;
    if (WindowMoving()) return false;
    AppController* current = vc->CurrentAppController();

    // However the game log came up (a tap that took effect a frame later than it was checked,
    // say), once it is on screen the ending is being read.
    if (!m_gameEndTappedAt && GameLogUp(current)) m_gameEndTappedAt = host::Time::time;
    if (m_gameEndTappedAt) {
        // Seen once the end-of-game screen is up (or, with no settings app, once looked for).
        const bool endScreenUp = AppOf(current) == Utility::Setting && current->IsShow();
        const bool noEndScreen = !Utility::GetAppController(Utility::Setting);
        const double since = host::Time::time - *m_gameEndTappedAt;
        if ((endScreenUp || noEndScreen) && since >= kEndLookSeconds) m_finished = true;
        // A tap can miss when the stack of banners shifts under the finger; try again. One that
        // hit has turned to the log, which takes the banner away.
        const NotificationView* banner = FindBanner(Utility::Setting, "GameEnd");
        const bool missed = banner && !banner->willBeDestroyed;
        if (!endScreenUp && !noEndScreen && missed && since >= kEndLookSeconds &&
            host::Time::frameCount >= m_readyFrame)
            m_gameEndTappedAt.reset();
        return false;
    }
    // The end of the story comes first. Over an open app the banners soon slide out of sight, so
    // the player goes back to the home screen, where they stay.
    if (NotificationView* end = FindBanner(Utility::Setting, "GameEnd")) {
        if (!Grown(end) || !end->TakesTaps()) return false;
        if (Tap(end->gameObject())) {
            m_gameEndTappedAt = host::Time::time;
            return true;
        }
        if (current && current->IsShow()) return CloseWindow();
    }

    if (AppOf(current) != m_openApp) {
        m_openApp = AppOf(current);
        m_openedAt = host::Time::time;
        m_openedFrame = host::Time::frameCount;
    }
    if (current && current->IsShow()) {
        const double quietSince = std::max(m_openedAt, m_lastEventAt);
        const uint64_t quietFrames = host::Time::frameCount - std::max(m_openedFrame, m_lastEventFrame);
        if (host::Time::time - quietSince > kStallSeconds && quietFrames > kStallFrames) return CloseWindow();
        return ActInApp(*current);
    }
    if (current) return false;  // on its way in or out
    return ActOnHome();
}

bool AutoPlayer::HasSomethingNew(Utility::App app) const {
    switch (app) {
        case Utility::Text: {
            TextMsgObjManager* queue = TextQueue();
            return queue && !queue->TextMsgObjList.empty();
        }
        case Utility::Mail: {
            EmailExecutionManager* queue = MailQueue();
            return queue && !queue->GetKeyList().empty();
        }
        case Utility::News:
            if (const NewsAppController* news = host::Find<NewsAppController>())
                return !news->currentlyExecutingNews.empty();
            return false;
        default:
            return false;
    }
}

bool AutoPlayer::ActOnHome() {
    // The newest banner first, as long as there is something behind it (bank and circle
    // banners always lead to their app, which takes them down).
    for (NotificationView* banner : Banners()) {
        // Still growing or just moved: look again when it is still.
        if (!Grown(banner) || !banner->TakesTaps()) return false;
        const Utility::App app = banner->Id().app;
        const bool worthIt = HasSomethingNew(app) || app == Utility::Bank || app == Utility::Team;
        if (worthIt && TapOnce(banner->gameObject())) return true;
    }
    // Otherwise the icon of an app with something new.
    ViewController* vc = host::Find<ViewController>();
    Object* phone = vc && vc->gameObject() ? vc->gameObject()->parent() : nullptr;
    if (!phone) return false;
    for (Utility::App app : {Utility::Text, Utility::Mail, Utility::News}) {
        if (!HasSomethingNew(app)) continue;
        for (AppGrid* icon : phone->GetComponentsInChildren<AppGrid>())
            if (icon->AppInfo && icon->AppInfo->App == app && icon->AppIcon &&
                Tap(icon->AppIcon->gameObject()))
                return true;
    }
    return false;
}

bool AutoPlayer::CloseWindow() {
    ViewController* vc = host::Find<ViewController>();
    host::RectTransform* window = vc ? vc->m_appPanelView.AppWindow : nullptr;
    return window && Tap(window->gameObject()->Find("TitleBar/Close"));
}

bool AutoPlayer::ActInApp(AppController& app) {
    switch (AppOf(&app)) {
        case Utility::Text:
            return ActInText();
        case Utility::Mail:
            return ActInMail();
        default:
            // Nothing to answer here: look, then close.
            if (host::Time::time - m_openedAt < kLookSeconds ||
                host::Time::frameCount < m_openedFrame + kThinkFrames)
                return false;
            return CloseWindow();
    }
}

bool AutoPlayer::ActInText() {
    TextAppController* text = host::Find<TextAppController>();
    TextViewController* views = text ? text->TextViewController : nullptr;
    TextMsgObjManager* queue = TextQueue();
    if (!views || !queue || !views->TextProg) return false;
    if (views->m_pageSwitchingRoutine.IsRunning()) return false;
    TextProgression* prog = views->TextProg;

    if (views->CurrentPage() == TextViewController::Page::Contact) {
        // One choice left open holds every conversation, so that contact goes first.
        std::string pick;
        for (const std::string& speaker : queue->GetSpeakerList())
            if (pick.empty() || (prog->needDecisionMaking && WaitsForChoice(speaker))) pick = speaker;
        if (pick.empty()) return CloseWindow();
        ContactsController* contacts = views->ContactsController;
        if (!contacts) return false;
        for (ContactControl* row : contacts->m_contactsList)
            if (row && row->CurrentName() == pick && row->UnfinishedMessage()) return Tap(row->gameObject());
        return false;  // the row is not drawn yet
    }

    const std::string& speaker = prog->CurrentSpeaker;
    if (prog->needDecisionMaking) {
        if (!WaitsForChoice(speaker)) return Tap(views->TextProgTrans->gameObject()->Find("Header/Back"));
        host::Button* buttons[2] = {prog->choiceButton1, prog->choiceButton2};
        for (host::Button* b : buttons)
            if (!b || !b->IsInteractable()) return false;  // the panel is still opening
        // Read aloud, both replies are heard before one is chosen.
        if (byKeys && host::Speech::Enabled() && m_repliesHeard < 2) {
            host::Button* next = buttons[m_repliesHeard];
            if (host::KeyboardFocus::RingShown() && host::KeyboardFocus::Focused() == next) {
                ++m_repliesHeard;
                return false;
            }
            return PressByKeys(next->gameObject());
        }
        return Tap(buttons[PickReply()]->gameObject());
    }
    if (HasPendingNode(speaker)) return false;  // the conversation is playing
    return Tap(views->TextProgTrans->gameObject()->Find("Header/Back"));
}

bool AutoPlayer::ActInMail() {
    EmailAppController* mail = host::Find<EmailAppController>();
    EmailViewController* pages = mail ? mail->EmailViewController : nullptr;
    EmailExecutionManager* queue = MailQueue();
    if (!pages || !queue || !pages->EmailContentView || !pages->EmailListView) return false;
    EmailContentView* thread = pages->EmailContentView;
    const host::Vec3 rest = pages->CurrentPage() == EmailViewController::Page::Content
                                ? pages->ContentCenterPos
                                : pages->ContentRightPos();
    if (!Near(thread->transform()->localPosition(), rest)) return false;  // a page is sliding

    if (pages->CurrentPage() == EmailViewController::Page::List) {
        const std::vector<int> pending = queue->GetKeyList();
        if (pending.empty()) return CloseWindow();
        for (EmailSlotControl* slot : pages->EmailListView->emailSlots)
            if (slot && std::find(pending.begin(), pending.end(), slot->SituationId) != pending.end())
                return Tap(slot->gameObject());
        return false;
    }

    Object* page = thread->gameObject();
    std::shared_ptr<EmailExecutionObj> exe = thread->ExeObj();
    if (!exe) return Tap(page->Find("Header/Back"));
    if (exe->NextEmailCallback.size() != 2) return false;  // it moves on by itself after a read
    if (thread->IsReplyWndOn()) {
        host::RectTransform* sheet = thread->ReplyWindow;
        if (!sheet || !Near(sheet->localPosition(), thread->ReplyPopUpCenterPos())) return false;
        return Tap(sheet->gameObject()->Find("Send"));
    }
    host::Label* option = PickReply() == 0 ? thread->Option1 : thread->Option2;
    return option && Tap(option->gameObject()->parent());
}
