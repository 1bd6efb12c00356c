/*
 * Draws one thread from two sources, the history group in the data manager and the pending e-mail
 * in the execution manager, both looked up afresh by situation id. The thread moves on from three
 * places: the end of the timed wait, leaving during that wait, and sending a reply. All three keep
 * one order: finish the pending e-mail into history, run the callback, commit the StoryStep.
 */
#include "apps/mail/EmailContentView.h"

#include <array>
#include <stdexcept>

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentControl.h"
#include "apps/mail/EmailDataManager.h"
#include "apps/mail/EmailExecutionManager.h"
#include "apps/mail/MailServices.h"
#include "database/ChoiceRecord.h"
#include "database/StoryCalendar.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/ReadAloud.h"
#include "shell/Reading.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "shell/Transcript.h"
#include "story/AppCallbackModule.h"

using AudioManaging::AudioEnum;

namespace {

constexpr float kSecondsBeforeNextEmail = 2;

void SetText(host::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

EmailExecutionManager* FindExeManager() {
    const EmailAppController* app = host::Find<EmailAppController>();
    return app ? app->EmailExeManager : nullptr;
}

// Where the view cannot go on without the app's queue: its absence raises std::logic_error.
EmailExecutionManager& ExeManager() {
    EmailExecutionManager* manager = host::Require<EmailAppController>().EmailExeManager;
    if (!manager) throw std::logic_error("EmailAppController has no EmailExeManager");
    return *manager;
}

bool AppIsOpen() {
    const EmailAppController* app = host::Find<EmailAppController>();
    return app && app->IsShowBeforeTransition();
}

}  // namespace

// Measured along the window's own up axis, so an unrotated window 600 high standing at y 0 goes to
// y -600.
host::Vec3 EmailContentView::ReplyPopUpDownPos() const {
    if (!ReplyWindow) return m_replyPopUpCenterPos;
    return m_replyPopUpCenterPos - ReplyWindow->up() * ReplyWindow->rect().height;
}

const EmailGroupInfo* EmailContentView::GroupInfo() const {
    EmailAppController* app = host::Find<EmailAppController>();
    if (!app || !app->EmailDataManager) return nullptr;
    return app->EmailDataManager->GetEmailGroup(m_currentSituationId);
}

std::shared_ptr<EmailExecutionObj> EmailContentView::ExeObj() const {
    EmailExecutionManager* manager = FindExeManager();
    return manager ? manager->GetEmailExe(m_currentSituationId) : nullptr;
}

// Takes the raised position from where the window stands, then lowers it. It must run while the
// window is still up: a second call would record the lowered place as the raised one.
void EmailContentView::OnInit() {
    if (ReplyWindow) {
        m_replyPopUpCenterPos = ReplyWindow->localPosition();
        ReplyWindow->SetLocalPosition(ReplyPopUpDownPos());
    }
    isReplyWndOn = false;
    setActive(BackPanel, false);
}

void EmailContentView::OnEnable() {
    // The app window switches itself off and on while it slides, which ends routines under it;
    // a wait that was cut that way starts over rather than leaving the thread stuck.
    if (m_waitPending && !m_waitForNextEmail.IsRunning() && AppIsOpen()) StartNextEmailCountDown();
}

void EmailContentView::OnShowBeforeTransition() {
    UpdateView();
    m_currentSelection = 0;
    MailServices::SetScroll(MainScroll, NewestEmailPosition());
    if (ExeObj() && AppIsOpen()) StartNextEmailCountDown();
}

void EmailContentView::OnExecuteObj(const EmailExecutionObj&) {
    if (AppIsOpen()) StartNextEmailCountDown();
}

// Each start takes a new generation number, so a wait numbered 5 whose callback brings the next
// e-mail finds 6 at its end and leaves the new wait's handle alone.
void EmailContentView::StartNextEmailCountDown() {
    StopRoutine(m_waitForNextEmail);
    m_waitPending = true;
    m_waitForNextEmail = StartRoutine(waitForNextEmail(++m_waitGeneration));
}

void EmailContentView::stopWait() {
    StopRoutine(m_waitForNextEmail);
    m_waitForNextEmail = {};
    m_waitPending = false;
    ++m_waitGeneration;
}

host::Routine EmailContentView::waitForNextEmail(unsigned generation) {
    co_await host::Seconds(kSecondsBeforeNextEmail);
    m_waitPending = false;
    // Looked up only after the pause, as the pending e-mail may be gone by then; a null result
    // ends the wait quietly. Two callbacks mean a reply choice, which is left for OnSend.
    auto exe = ExeObj();
    if (exe && exe->NextEmailCallback.size() == 1) {
        auto callback = exe->NextEmailCallback[0];
        if (callback && !callback->AppExecution) MailServices::HideEmailBanner(m_currentSituationId);
        // The e-mail's history row and its callback's changes are one step.
        DataBank::StoryStep step;
        // OnFinish comes before the callback because it frees the situation's single place in the
        // pending table; a follow-up e-mail in the same thread would otherwise make AddExeObj
        // throw. The redraw in between shows the finished e-mail from history.
        ExeManager().OnFinish(m_currentSituationId);
        UpdateView();
        advance(callback);
        // An exception from the finish or the callback leaves before this line, so the step is not
        // committed.
        step.Commit();
    }
    // The next e-mail of this thread may have restarted the wait inside advance; keep that one.
    if (generation == m_waitGeneration) m_waitForNextEmail = {};
}

// Takes the same step as the end of the wait, but without redrawing. stopWait clears the pending
// flag first, so a second call does nothing unless a new wait has started. An e-mail with two
// choices stays pending.
void EmailContentView::OnHide() {
    if (!m_waitPending) return;
    stopWait();
    auto exe = ExeObj();
    if (!exe || exe->NextEmailCallback.size() != 1) return;
    auto callback = exe->NextEmailCallback[0];
    if (callback && !callback->AppExecution) MailServices::HideEmailBanner(m_currentSituationId);
    DataBank::StoryStep step;
    ExeManager().OnFinish(m_currentSituationId);
    advance(callback);
    step.Commit();
}

void EmailContentView::advance(const std::shared_ptr<AppCallback>& callback) {
    AppCallbackModule* callbackModule = host::Find<AppCallbackModule>();
    if (!callbackModule) {
        host::Log::Error("EmailContentView: no AppCallbackModule to run the thread's next step");
        return;
    }
    callbackModule->Execute(callback);
}

// Blocks are reused by position: history fills them from 0, the pending e-mail takes the next one
// and the surplus is destroyed. With three history rows, one pending e-mail and six old blocks,
// index ends at 4 and the last two blocks go.
void EmailContentView::UpdateView() {
    size_t index = 0;
    if (const EmailGroupInfo* group = GroupInfo()) {
        SetText(Subject, group->Subject);
        const auto stamps = DataBank::StoryCalendar::Stamps("MailHistory");
        for (const EmailInfo& entry : group->EmailList)
            blockAt(index++)->SetInfo(
                group->Sender, entry.sentByPlayer, entry.content,
                StoryClock::StampAs(stamps, std::to_string(entry.indexInDatabase), StoryTime::DateAndTime));
    }
    if (auto exe = ExeObj()) {
        SetText(Subject, exe->Subject);
        // The pending e-mail has no history row yet, so it is dated with the story's present time.
        blockAt(index++)->SetInfo(exe->WithWho, exe->IsPlayerTalking, exe->Content,
                                  StoryClock::NowAs(StoryTime::DateAndTime));
        ReadAloud::Notice(host::FillIn(exe->IsPlayerTalking ? _("To {name}. ") : _("From {name}. "),
                                       {{"name", exe->WithWho}}) +
                          exe->Subject + ". " + exe->Content);
        const bool twoChoices = exe->NextEmailCallback.size() == 2;
        setActive(ReplyOptionPanel, twoChoices);
        if (twoChoices) {
            const auto& options = exe->OptionDescription;
            SetText(Option1, options.size() > 0 ? options[0] : "");
            SetText(Option2, options.size() > 1 ? options[1] : "");
        }
    } else {
        setActive(ReplyOptionPanel, false);
    }
    while (EmailList.size() > index) {
        EmailContentControl* last = EmailList.back();
        EmailList.pop_back();
        host::DestroyImmediate(last->gameObject());
    }
}

// Position 1 is the top of the column and 0 the bottom. With a column 1000 high, a view of 400,
// the newest card starting 320 down and a spacing of 20, hidden is 600, above is 300 and the
// result is 0.5.
float EmailContentView::NewestEmailPosition() const {
    if (!MainScroll || !MainScroll->content || EmailList.empty()) return 0;
    host::LayoutRebuilder::ForceRebuildLayoutImmediate(MainScroll->content);
    host::RectTransform* viewport = MainScroll->viewport ? MainScroll->viewport : MainScroll->transform();
    const float hidden = MainScroll->content->rect().height - viewport->rect().height;
    if (hidden <= 0) return 1;
    std::array<host::Vec3, 4> content{}, newest{};
    MainScroll->content->GetWorldCorners(content);
    EmailList.back()->transform()->GetWorldCorners(newest);
    // The gap above the card stays in view, so the card does not touch the header.
    auto* column = MainScroll->content->gameObject()->GetComponent<host::VerticalLayoutGroup>();
    const float above = content[1].y - newest[1].y - (column ? column->spacing : 0);
    return host::Clamp01(1 - above / hidden);
}

void EmailContentView::ScrollToBottom() {
    if (!MainScroll || !MainScroll->content) return;
    // The blocks just added are only measured by the layout pass; measure now.
    host::LayoutRebuilder::ForceRebuildLayoutImmediate(MainScroll->content);
    host::RectTransform* viewport = MainScroll->viewport ? MainScroll->viewport : MainScroll->transform();
    const float viewportHeight = viewport->rect().height;
    const float hidden = MainScroll->content->rect().height - viewportHeight;
    // One view height as a share of the scrollable length: a column of 1200 in a view of 400 hides
    // 800, so the step is 0.5 and position 1 glides to 0.5. A hidden part shorter than the view
    // gives 1, straight to the bottom.
    const float step = hidden > 0 ? host::Clamp01(viewportHeight / hidden) : 1;
    MailServices::ScrollTo(MainScroll, host::Clamp01(MainScroll->verticalNormalizedPosition() - step));
}

// Shows the chosen reply's text, NextEmail[1] for button 2, and keeps the number for OnSend. The
// e-mail stays pending until then. Without a matching text the window is not raised.
void EmailContentView::OnClick(int selection) {
    m_currentSelection = selection;
    if (selection == 1 || selection == 2) {
        auto exe = ExeObj();
        if (exe && exe->NextEmail.size() >= size_t(selection)) {
            updateReplyWindowView(exe->NextEmail[size_t(selection - 1)]);
            switchReplyPanel(true);
        }
    }
    MailServices::PlaySound(AudioEnum::Button_Default);
}

void EmailContentView::updateReplyWindowView(const std::string& replyContent) {
    auto exe = ExeObj();
    SetText(ReplyToWhom, host::FillIn(_("To: {name}"), {{"name", exe ? exe->WithWho : std::string()}}));
    SetText(ReplyContent, replyContent);
}

void EmailContentView::OnBack() {
    switchReplyPanel(false);
    m_currentSelection = 0;
    MailServices::PlaySound(AudioEnum::Button_Default);
}

void EmailContentView::OnSend() {
    const int selection = m_currentSelection;
    switchReplyPanel(false);
    auto exe = ExeObj();
    // A window with no live choice behind it only goes down.
    if (!exe || selection < 1 || selection > 2 || exe->NextEmailCallback.size() < size_t(selection)) {
        m_currentSelection = 0;
        MailServices::PlaySound(AudioEnum::Button_Default);
        return;
    }
    auto callback = exe->NextEmailCallback[size_t(selection - 1)];
    Transcript::Write("choice", {{"app", "Mail"},
                                 {"index", selection - 1},
                                 {"label", exe->OptionDescription.size() >= size_t(selection)
                                               ? exe->OptionDescription[size_t(selection - 1)]
                                               : ""}});
    DataBank::StoryStep step;
    // The fourth argument is the id of the node the choice leads to, or empty when its callback
    // carries none.
    DataBank::ChoiceRecord::Write(
        "Mail", exe->Situation_Id, exe->AppExe_Id,
        callback && callback->AppExecution ? callback->AppExecution->AppExe_Id : std::string(),
        exe->OptionDescription.size() >= size_t(selection) ? exe->OptionDescription[size_t(selection - 1)]
                                                           : "");
    ExeManager().OnFinish(m_currentSituationId);
    m_currentSelection = 0;
    UpdateView();
    advance(callback);
    step.Commit();
    MailServices::PlaySound(AudioEnum::Button_Default);
}

// Skips the slide: a running one is stopped first, or its next frame would move the window again.
void EmailContentView::LowerReplyWindow() {
    StopRoutine(m_replySlide);
    m_replySlide = {};
    isReplyWndOn = false;
    setActive(BackPanel, false);
    if (ReplyWindow) ReplyWindow->SetLocalPosition(ReplyPopUpDownPos());
    m_currentSelection = 0;
}

void EmailContentView::switchReplyPanel(bool on) {
    // isReplyWndOn tells the target, not the position, and flips before the slide has run; asking
    // again for the same state leaves a running slide alone.
    if (on == isReplyWndOn) return;
    isReplyWndOn = on;
    setActive(BackPanel, on);
    StopRoutine(m_replySlide);
    m_replySlide = StartRoutine(switchReplyPanelCor(on));
}

host::Routine EmailContentView::switchReplyPanelCor(bool on) {
    if (!ReplyWindow) co_return;
    const host::Vec3 from = on ? ReplyPopUpDownPos() : m_replyPopUpCenterPos;
    const host::Vec3 to = on ? m_replyPopUpCenterPos : ReplyPopUpDownPos();
    if (Reading::ReduceMotion()) {
        // The sheet fades in or out where it stands open.
        host::Object* sheet = ReplyWindow->gameObject();
        ReplyWindow->SetLocalPosition(m_replyPopUpCenterPos);
        for (float t = 0; t < Reading::kFadeSeconds; t += host::Time::deltaTime) {
            Reading::SetAlpha(sheet, on ? t / Reading::kFadeSeconds : 1 - t / Reading::kFadeSeconds);
            co_await host::NextFrame();
        }
        ReplyWindow->SetLocalPosition(to);
        // Full alpha only after the move: when closing, the faded sheet is already below, so it
        // does not flash up, and it is visible again for the next opening.
        Reading::SetAlpha(sheet, 1);
        co_return;
    }
    float progress = 0;
    while (true) {
        // Each frame covers a share of what is left, so the slide slows toward its end and the
        // threshold has to finish it. At speed 10 and 0.02 s a frame the share is 0.2: progress
        // runs 0.2, 0.36, 0.488 and passes 0.997 on the 27th frame.
        progress = host::Lerp(progress, 1, host::Clamp01(m_lerpSpeed * host::Time::deltaTime));
        if (progress > m_lerpThreshold) {
            ReplyWindow->SetLocalPosition(to);
            co_return;
        }
        ReplyWindow->SetLocalPosition(host::Vec3::Lerp(from, to, progress));
        co_await host::NextFrame();
    }
}

// Adds at most one copy per call, so indexes must be asked for in rising order without gaps, as
// UpdateView does.
EmailContentControl* EmailContentView::blockAt(size_t index) {
    if (index < EmailList.size()) return EmailList[index];
    host::Object* parent = EmailContentContainer ? EmailContentContainer->gameObject() : gameObject();
    host::Object* copy = host::Instantiate(BlockTemplate, parent);
    auto* block = copy ? copy->GetComponent<EmailContentControl>() : nullptr;
    if (!block) throw std::logic_error("EmailContentView: the block template has no EmailContentControl");
    EmailList.push_back(block);
    return block;
}

void EmailContentView::setActive(host::RectTransform* rect, bool active) {
    if (rect) rect->gameObject()->SetActive(active);
}
