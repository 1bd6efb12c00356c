/*
 * Switches the mail app between inbox and open thread, and routes arriving e-mails to the page
 * that is up. m_currentPage decides both: OnExecute reads it to choose what to refresh, and
 * switchToPage changes it after preparing the incoming page. The movement is a routine that runs
 * on afterwards, so m_currentPage already names the new page while the old one is still sliding.
 * OnInit must run first, because every position is derived from the resting place it records.
 */
#include "apps/mail/EmailViewController.h"

#include <string>

#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/MailServices.h"
#include "host/Time.h"
#include "host/ui/RectTransform.h"
#include "shell/Reading.h"

using AudioManaging::AudioEnum;

// Computed on each call, so it follows a change of the page's width. An unrotated page 1080 wide
// that rests at x 0 waits at x 1080.
host::Vec3 EmailViewController::ContentRightPos() const {
    if (!EmailContentView) return ContentCenterPos;
    host::RectTransform* page = EmailContentView->transform();
    return ContentCenterPos + page->right() * page->rect().width;
}

void EmailViewController::OnInit() {
    if (!EmailContentView) return;
    // Read before the page is moved: after the next line its position is already the one off
    // screen.
    ContentCenterPos = EmailContentView->transform()->localPosition();
    placeContentPage(ContentRightPos());
    EmailContentView->OnInit();
}

void EmailViewController::OnExecute(const std::shared_ptr<EmailExecutionObj>& exeObj) {
    raiseArrivalSignals(*exeObj);
    if (m_currentPage == Page::List) {
        if (EmailListView) EmailListView->UpdateView();
        return;
    }
    if (!EmailContentView) return;
    EmailContentView->UpdateView();
    EmailContentView->ScrollToBottom();
    if (exeObj->Situation_Id == EmailContentView->CurrentSituationId())
        EmailContentView->OnExecuteObj(*exeObj);
}

void EmailViewController::raiseArrivalSignals(const EmailExecutionObj& exeObj) {
    // The player's own e-mail needs no banner, only the whoosh of sending.
    if (exeObj.IsPlayerTalking) {
        MailServices::PlaySound(AudioEnum::Email_Sent);
        return;
    }
    // The sound depends on the banner call's answer: when that is false, the arrival is silent.
    if (MailServices::PushNewEmailBanner(exeObj.WithWho, exeObj.Subject, exeObj.Situation_Id))
        MailServices::PlaySound(AudioEnum::Email_Notifi_A);
}

void EmailViewController::OnShowBeforeTransition() {
    // Set directly and not through switchToPage, so the inbox is there at once, without a slide.
    m_currentPage = Page::List;
    placeContentPage(ContentRightPos());
    // A reply window left up by an earlier visit has no choice behind it any more.
    if (EmailContentView) EmailContentView->LowerReplyWindow();
    if (EmailListView) EmailListView->OnShowBeforeTransition();
}

void EmailViewController::OnHide() {
    // A slide stopped halfway would leave the page between its two places, so the branches below
    // put it where the current page belongs.
    StopRoutine(m_pageSlide);
    m_pageSlide = {};
    if (m_currentPage == Page::Content) {
        if (EmailContentView) EmailContentView->OnHide();
        placeContentPage(ContentCenterPos);
    } else {
        placeContentPage(ContentRightPos());
    }
}

void EmailViewController::OpenEmail(int situationId) {
    MailServices::PlaySound(AudioEnum::Button_Default);
    if (m_currentPage != Page::List || !EmailContentView) return;
    // Set before the switch, because switchToPage calls the content view's OnShowBeforeTransition
    // at once, and that should find the new thread.
    EmailContentView->SetCurrentSituation(situationId);
    switchToPage(Page::Content);
}

void EmailViewController::ShowThread(int situationId) {
    if (!EmailContentView) return;
    if (m_currentPage == Page::Content) {
        if (EmailContentView->CurrentSituationId() == situationId) return;
        // Going through the list makes the old thread's OnHide run while its situation id is still
        // set, so a wait under way is finished for that thread and not for the new one. The second
        // switch then stops the slide started by this one.
        switchToPage(Page::List);
    }
    EmailContentView->SetCurrentSituation(situationId);
    switchToPage(Page::Content);
}

void EmailViewController::BackToListView() {
    MailServices::PlaySound(AudioEnum::Button_Default);
    switchToPage(Page::List);
}

void EmailViewController::switchToPage(Page page) {
    if (page == m_currentPage) return;
    if (page == Page::Content) {
        if (EmailContentView) EmailContentView->OnShowBeforeTransition();
    } else {
        if (EmailListView) EmailListView->OnShowBeforeTransition();
        // Leaving the thread may finish its e-mail; the successor still finds the page open.
        if (EmailContentView) EmailContentView->OnHide();
    }
    m_currentPage = page;
    StopRoutine(m_pageSlide);
    m_pageSlide = StartRoutine(switch2Page(page, nullptr));
}

host::Routine EmailViewController::switch2Page(Page page, std::function<void()> then) {
    const host::Vec3 from = page == Page::Content ? ContentRightPos() : ContentCenterPos;
    const host::Vec3 to = page == Page::Content ? ContentCenterPos : ContentRightPos();
    if (Reading::ReduceMotion() && EmailContentView) {
        // The thread fades in over the inbox, or out of it, in place.
        host::Object* thread = EmailContentView->gameObject();
        const bool in = page == Page::Content;
        placeContentPage(ContentCenterPos);
        // The alpha starts at exactly 0 or 1 but the loop ends before it reaches the other end;
        // the lines after the loop settle the final state.
        for (float t = 0; t < Reading::kFadeSeconds; t += host::Time::deltaTime) {
            Reading::SetAlpha(thread, in ? t / Reading::kFadeSeconds : 1 - t / Reading::kFadeSeconds);
            co_await host::NextFrame();
        }
        // Moved before the alpha is restored: after a fade out the page must be off screen first,
        // or it would show again at full strength. Its alpha returns to 1 either way, so the next
        // slide finds it opaque.
        placeContentPage(to);
        Reading::SetAlpha(thread, 1);
        if (then) then();
        co_return;
    }
    placeContentPage(from);
    float progress = 0;
    while (true) {
        // Each frame covers a share of the distance still left, so the page slows down as it
        // arrives. At speed 10 and 0.02 s a frame the share is 0.2, giving 0.2, 0.36, 0.488 and so
        // on. That only creeps towards 1, hence the threshold that snaps the page into place. The
        // clamp stops a frame longer than 0.1 s from overshooting.
        progress = host::Lerp(progress, 1, host::Clamp01(m_lerpSpeed * host::Time::deltaTime));
        if (progress > m_lerpThreshold) {
            placeContentPage(to);
            if (then) then();
            co_return;
        }
        placeContentPage(host::Vec3::Lerp(from, to, progress));
        co_await host::NextFrame();
    }
}

void EmailViewController::placeContentPage(host::Vec3 localPos) {
    if (EmailContentView) EmailContentView->transform()->SetLocalPosition(localPos);
}
