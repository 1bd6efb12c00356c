/*
 * Keeps a history of what banners said and shows it in a sliding panel, grouped by app. Record
 * copies the text out of a filled view into an entry, so a row outlives its banner, and saves it;
 * Start reads the saved rows back. The rows on screen are built afresh from the entries whenever
 * the panel opens or an entry changes while it is open. A tapped row is looked up again by app and
 * id, then handled by its live banner if there is one, or by opening the app. m_open flips before
 * the slide starts, so it tells where the panel is heading.
 */
#include "notifications/NotificationShade.h"

#include <algorithm>
#include <optional>

#include "database/ShadeRecord.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationView.h"
#include "notifications/templates/MessageFrom_0.h"
#include "notifications/templates/NewEmail_1.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "shell/AudioEnum.h"
#include "shell/Reading.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"

namespace {

// Order matters: Rebuild sets the first non-empty line in bold when others follow it.
std::vector<std::string> LinesOf(const NotificationView& view) {
    std::vector<std::string> lines;
    if (host::RectTransform* panel = view.CustomizablePanel())
        for (host::Label* label : panel->gameObject()->GetComponentsInChildren<host::Label>(true))
            if (!label->text().empty()) lines.push_back(label->text());
    return lines;
}

std::string AppTitle(Utility::App app) {
    const AppInfo* info = Utility::GetAppInfo(app);
    return info ? info->AppName : std::string(Utility::AppName(app));
}

}  // namespace

// One app and id can own several rows. A push that replaces a live banner overwrites the latest
// row, and so does the first push to a row marked resumed; any other push adds a row. A mail
// pushed, hidden and pushed again under the same id therefore leaves two.
void NotificationShade::Record(const NotificationView& view, bool replaced) {
    Entry* entry = nullptr;
    for (Entry& e : m_entries)
        if (e.app == view.Id().app && e.id == view.Id().id) entry = &e;  // the latest of them
    // After a Continue, the replayed node replaces the row it was replacing when the game stopped.
    if (entry && !replaced && !entry->resumed) entry = nullptr;
    // The mark serves for one push only; after that the usual rule applies.
    if (entry) entry->resumed = false;
    // A banner replaced while its conversation is on screen announces the line being typed: the
    // shade keeps what it said, so it never reads ahead of the conversation.
    if (entry && view.AboutWhatIsOnScreen()) {
        // Only the serial moves on; the lines, the time and the saved row stay as they were. With
        // no row to keep, the code below makes one even for a conversation on screen.
        entry->serial = view.Serial();
        return;
    }
    if (!entry) {
        entry = &m_entries.emplace_back();
        entry->key = m_nextKey++;
    }
    entry->app = view.Id().app;
    entry->id = view.Id().id;
    entry->templateId = view.TemplateId();
    entry->lines = LinesOf(view);
    entry->time = host::Time::time;
    entry->serial = view.Serial();
    Save(*entry);
    if (m_open) Rebuild();
}

void NotificationShade::Save(const Entry& entry) const {
    // A conversation's line is typed outside any step; it counts once its node has finished.
    const std::string speaker =
        entry.app == Utility::Text && !DataBank::StoryStep::IsOpen() ? entry.id : std::string();
    // Time is saved in whole milliseconds, 12.5 seconds as 12500, and Restore divides it back.
    DataBank::ShadeRecord::Write({entry.key, std::string(Utility::AppName(entry.app)), entry.id,
                                  entry.templateId, entry.lines, std::int64_t(entry.time * 1000)},
                                 speaker);
}

void NotificationShade::Start() { Restore(); }

// Replaces the entries with the saved rows, or with rows rebuilt from the history when Resume has
// none to give.
void NotificationShade::Restore() {
    m_entries.clear();
    const std::optional<std::vector<DataBank::ShadeRecord::Row>> kept = DataBank::ShadeRecord::Resume();
    std::vector<DataBank::ShadeRecord::Row> rows = kept ? *kept : DataBank::ShadeRecord::FromHistory();
    if (!kept) {
        // An older save knows no times: its rows are given a second each, in the order read.
        for (size_t i = 0; i < rows.size(); ++i) {
            // The index serves as the key, so the rows have distinct keys and new entries continue
            // after them.
            rows[i].entry = std::int64_t(i);
            rows[i].templateId = rows[i].app == "Mail" ? NewEmail_1_NotificationData().templateId
                                                       : MessageFrom_0_NotificationData().templateId;
            rows[i].timeMs = std::int64_t(i) * 1000;
        }
    }
    // The saved ages stay as they were, the newest now.
    std::int64_t newest = 0;
    for (const auto& saved : rows) newest = std::max(newest, saved.timeMs);
    // Moves saved times onto the current clock. If the newest was saved at 90000 ms and the clock
    // reads 5 s, shift is -85; a row saved at 60000 ms lands at -25 and is still 30 s older than
    // the newest. Negative times are normal here.
    const double shift = host::Time::time - double(newest) / 1000;
    for (const DataBank::ShadeRecord::Row& saved : rows) {
        // Done before the app check, so a row skipped for an unknown app name still keeps its key
        // from being given out again.
        m_nextKey = std::max(m_nextKey, saved.entry + 1);
        const std::optional<Utility::App> app = Utility::AppFromName(saved.app);
        if (!app) continue;
        Entry& e = m_entries.emplace_back();
        e.app = *app;
        e.id = saved.id;
        e.templateId = saved.templateId;
        e.lines = saved.lines;
        e.time = double(saved.timeMs) / 1000 + shift;
        e.key = saved.entry;
        e.resumed = saved.replacedUnsaid;
    }
    if (m_open) Rebuild();
}

// Groups come in the order of their newest entry, and entries within a group run newest first:
// Mail at 30, Text at 20 and Mail at 10 give Mail (30, 10), then Text (20). The pointers lead into
// m_entries, so use them before it changes.
std::vector<std::vector<const NotificationShade::Entry*>> NotificationShade::Groups() const {
    std::vector<const Entry*> newest;
    for (const Entry& e : m_entries) newest.push_back(&e);
    std::stable_sort(newest.begin(), newest.end(),
                     [](const Entry* a, const Entry* b) { return a->time > b->time; });
    std::vector<std::vector<const Entry*>> groups;
    for (const Entry* e : newest) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.front()->app == e->app; });
        if (it == groups.end())
            groups.push_back({e});
        else
            it->push_back(e);
    }
    return groups;
}

void NotificationShade::Rebuild() {
    // Destroyed at once rather than at the end of the frame, so old rows never share the column
    // with the new ones.
    for (host::Object* o : m_rows) host::DestroyImmediate(o);
    m_rows.clear();
    if (!list) return;
    host::Object* column = list->gameObject();
    const auto groups = Groups();
    if (emptyNote) emptyNote->SetActive(groups.empty());
    for (const auto& group : groups) {
        if (host::Object* header = host::Instantiate(groupHeader, column)) {
            ShellArt::SetText(
                header->Find("Title") ? header->Find("Title")->GetComponent<host::Label>() : nullptr,
                AppTitle(group.front()->app));
            if (const AppInfo* info = Utility::GetAppInfo(group.front()->app); info && header->Find("Icon"))
                ShellArt::SetPicture(header->Find("Icon")->GetComponent<host::Image>(), info->AppIcon);
            m_rows.push_back(header);
        }
        for (const Entry* e : group) {
            host::Object* made = host::Instantiate(row, column);
            if (!made) continue;
            // Lines "Ann" and "Hi" give Ann in bold with Hi beneath; a single line stays plain.
            std::string text;
            for (size_t i = 0; i < e->lines.size(); ++i)
                text += i == 0 ? (e->lines.size() > 1 ? "<b>" + e->lines[0] + "</b>" : e->lines[0])
                               : "\n" + e->lines[i];
            if (host::Object* t = made->Find("Text")) ShellArt::SetText(t->GetComponent<host::Label>(), text);
            // The age is worked out here only, so it stands still until the next rebuild.
            if (host::Object* a = made->Find("Age"))
                ShellArt::SetText(a->GetComponent<host::Label>(),
                                  NotificationView::AgeText(host::Time::time - e->time));
            // The handler holds the app and id by value, not the entry pointer, since m_entries
            // may change before the tap.
            if (auto* button = made->GetComponent<host::Button>())
                button->onClick.AddListener(
                    [self = host::Ref<NotificationShade>(this), app = e->app, id = e->id] {
                        NotificationShade* shade = self.Get();
                        if (!shade) return;
                        // The first match will do even where several rows share the identity,
                        // because OpenEntry uses nothing but the app and id.
                        for (const Entry& candidate : shade->m_entries)
                            if (candidate.app == app && candidate.id == id) {
                                // OpenEntry takes a reference and sets other code running; a copy
                                // stays valid if m_entries changes meanwhile.
                                Entry copy = candidate;
                                shade->OpenEntry(copy);
                                return;
                            }
                    });
            m_rows.push_back(made);
        }
    }
}

void NotificationShade::Open() {
    if (m_open || !panel) return;
    m_open = true;
    Rebuild();
    panel->SetActive(true);
    // Ends a slide still under way, so two routines don't move the panel against each other.
    StopRoutine(m_slide);
    m_slide = StartRoutine(Slide(true));
}

void NotificationShade::Close() {
    if (!m_open || !panel) return;
    m_open = false;
    StopRoutine(m_slide);
    m_slide = StartRoutine(Slide(false));
}

// Down from above the screen, or back up; with reduced motion it appears and goes at once.
host::Routine NotificationShade::Slide(bool in) {
    host::RectTransform* rt = panel->transform();
    // The resting height is read once, on the first slide, because later the panel may be standing
    // somewhere off it.
    if (!m_restKnown) m_restY = rt->anchoredPosition().y, m_restKnown = true;
    const float height = rt->rect().height;
    // At shown 1 the panel rests in place, at 0 it sits its full height above; with a height of
    // 1000, 0.25 puts it 750 above.
    auto place = [&](float shown) {
        rt->SetAnchoredPosition({rt->anchoredPosition().x, m_restY + (1 - shown) * height});
    };
    if (Reading::ReduceMotion()) {
        // Closing also puts the panel at its resting place, where it is then switched off.
        place(1);
        if (!in) panel->SetActive(false);
        co_return;
    }
    float p = 0;
    while (true) {
        // p runs from 0 towards 1 in both directions, covering a share of what is left each frame:
        // speed 10 and a frame of 0.02 s cover a fifth. The clamp keeps a long frame from
        // overshooting.
        p = host::Lerp(p, 1.f, host::Clamp01(speed * host::Time::unscaledDeltaTime));
        place(in ? p : 1 - p);
        if (p > threshold) break;
        co_await host::NextFrame();
    }
    // The easing only comes near its end, so the last step sets the exact position.
    place(in ? 1.f : 0.f);
    if (!in) panel->SetActive(false);
}

void NotificationShade::OpenEntry(const Entry& entry) {
    Close();
    // A banner still up does what its tap does (the ending's opens the game log).
    NotificationView* view = nullptr;
    if (NotificationController* banners = host::Find<NotificationController>();
        banners && banners->tryGetNotificationView({entry.app, entry.id}, view) && view &&
        !view->willBeDestroyed) {
        view->OpenNotification();
        return;
    }
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    ViewController* window = host::Find<ViewController>();
    if (!window) return;
    window->OpenApp(entry.app);
    // Asked for after OpenApp, and skipped when the app has no controller; the entry's id tells
    // the app which item to show.
    if (AppController* app = Utility::GetAppController(entry.app)) app->ShowItem(entry.id);
}

void NotificationShade::Update() {
    // N toggles the shade; Open and Close each check m_open and the panel themselves.
    if (host::Input::GetKeyDown(host::KeyCode::N)) m_open ? Close() : Open();
}
