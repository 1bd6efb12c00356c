/*
 * Moves the messenger between the contacts list and one conversation. Switch2Page is the centre:
 * it stops a running slide, changes the current page at once, starts or stops the two page
 * controllers, and leaves the movement to a routine. The contact has to be set on TextProg before
 * the switch, because showing the conversation reads it straight away.
 */
#include "apps/text/TextViewController.h"

#include "apps/text/ContactsController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextSound.h"
#include "host/Time.h"
#include "host/ui/RectTransform.h"
#include "shell/Reading.h"

using AudioManaging::AudioEnum;

host::Vec3 TextViewController::m_textProgRightPos() const {
    const float width = TextProgTrans ? TextProgTrans->rect().width : 0;
    // The width is read at each call, so the parked position follows a change in the page's size.
    return m_textProgCenterPos + TextProgTrans->right() * width;
}

// Has to run while the page still stands in front, before OnInit moves it aside; otherwise the
// parked position would be taken for the centre.
void TextViewController::SetDefaultTextProgPos() { m_textProgCenterPos = TextProgTrans->localPosition(); }

void TextViewController::OnInit() { TextProgTrans->SetLocalPosition(m_textProgRightPos()); }

void TextViewController::OnShowBeforeTransition() {
    // Set directly because Switch2Page would return early when the page is already Contact and
    // leave the list unshown.
    m_currentPage = Page::Contact;
    TextProgTrans->SetLocalPosition(m_textProgRightPos());
    ContactsController->OnShow();
}

void TextViewController::OnHide() {
    // A slide still running would overwrite the position set below.
    StopSlide();
    if (m_currentPage == Page::Message) {
        TextProg->IsShow = false;
        TextProg->StopShowTexting();
        TextProgTrans->SetLocalPosition(m_textProgCenterPos);
    } else {
        ContactsController->OnHide();
        TextProgTrans->SetLocalPosition(m_textProgRightPos());
    }
}

void TextViewController::OnTextMsgObjExecute(const std::string&) {
    // The conversation page needs no call, since its routine polls the queue and finds a new node
    // itself.
    if (m_currentPage == Page::Contact) ContactsController->UpdateView();
}

void TextViewController::Switch2Page(Page page) {
    if (page == m_currentPage) return;
    StopSlide();
    m_currentPage = page;
    if (page == Page::Message) {
        ContactsController->OnHide();
        TextProg->OnShow();
    } else {
        ContactsController->OnShow();
        TextProg->IsShow = false;
        TextProg->StopShowTexting();
    }
    m_pageSwitchingRoutine = StartRoutine(switch2Page(page));
}

// A second tap during the slide is ignored, because the current page has already changed.
void TextViewController::OpenMessage(const std::string& sender) {
    if (m_currentPage != Page::Contact) return;
    TextProg->CurrentSpeaker = sender;
    Switch2Page(Page::Message);
    TextSound::Play(AudioEnum::Button_Default);
}

void TextViewController::ShowConversation(const std::string& sender) {
    if (m_currentPage == Page::Message && TextProg->CurrentSpeaker == sender) return;
    // Passing through the contacts makes the second switch take effect even if another
    // conversation is open, since a switch to the current page does nothing. The first slide is
    // stopped at once by the second.
    Switch2Page(Page::Contact);
    TextProg->CurrentSpeaker = sender;
    Switch2Page(Page::Message);
}

void TextViewController::BackToContact() {
    Switch2Page(Page::Contact);
    TextSound::Play(AudioEnum::Button_Default);
}

void TextViewController::StopSlide() {
    if (m_pageSwitchingRoutine) StopRoutine(m_pageSwitchingRoutine);
    m_pageSwitchingRoutine = {};
}

host::Routine TextViewController::switch2Page(Page page) {
    const host::Vec3 start = page == Page::Message ? m_textProgRightPos() : m_textProgCenterPos;
    const host::Vec3 end = page == Page::Message ? m_textProgCenterPos : m_textProgRightPos();
    if (Reading::ReduceMotion()) {
        // The conversation fades in over the contacts, or out of them, in place.
        host::Object* conversation = TextProgTrans->gameObject();
        const bool in = page == Page::Message;
        TextProgTrans->SetLocalPosition(m_textProgCenterPos);
        for (float t = 0; t < Reading::kFadeSeconds; t += host::Time::deltaTime) {
            Reading::SetAlpha(conversation, in ? t / Reading::kFadeSeconds : 1 - t / Reading::kFadeSeconds);
            co_await host::NextFrame();
        }
        // Only now does a closing page move aside, and it gets its full alpha back for the next
        // time it slides in.
        TextProgTrans->SetLocalPosition(end);
        Reading::SetAlpha(conversation, 1);
        co_return;
    }
    TextProgTrans->SetLocalPosition(start);
    float p = 0;
    for (;;) {
        // At 60 frames per second the share is 14 / 60, about 0.23, so progress runs 0.23, 0.41,
        // 0.55 and passes 0.997 after 22 frames. The clamp keeps a long frame from overshooting.
        p = host::Lerp(p, 1, host::Clamp01(m_lerpSpeed * host::Time::deltaTime));
        TextProgTrans->SetLocalPosition(host::Vec3::Lerp(start, end, p));
        // The eased progress never reaches 1; snap once it is close.
        if (p > m_lerpThreshold) {
            TextProgTrans->SetLocalPosition(end);
            co_return;
        }
        co_await host::NextFrame();
    }
}
