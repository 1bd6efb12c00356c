#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Routine.h"

namespace host {
class RectTransform;
}
class TextProgression;
class ContactsController;

// The messenger's two pages: the contacts list, which stays put, and the conversation, which
// slides in from the right over it and out again.
class TextViewController : public host::Component {
public:
    enum class Page { Contact = 0, Message = 1 };

    // Set in the layout.
    ::TextProgression* TextProg = nullptr;
    ::ContactsController* ContactsController = nullptr;
    host::RectTransform* TextProgTrans = nullptr;  // the conversation page
    // Page Switch Speed: each frame covers this share × the frame time of the remaining way.
    float m_lerpSpeed = 14.f;
    float m_lerpThreshold = 0.997f;

    Page m_currentPage = Page::Contact;
    host::RoutineHandle m_pageSwitchingRoutine;
    host::Vec3 m_textProgCenterPos;
    // One page width to the right of the in-front position.
    host::Vec3 m_textProgRightPos() const;

    void SetDefaultTextProgPos();
    void OnInit();
    void OnShowBeforeTransition();
    void OnHide();
    void OnTextMsgObjExecute(const std::string& sender);
    void Switch2Page(Page page);
    void OpenMessage(const std::string& sender);
    // Brings up one contact's conversation from either page, without a tap sound of its own.
    void ShowConversation(const std::string& sender);
    void BackToContact();

    Page CurrentPage() const { return m_currentPage; }

private:
    host::Routine switch2Page(Page page);
    void StopSlide();
};
