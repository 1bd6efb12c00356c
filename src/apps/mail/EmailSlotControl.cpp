#include "apps/mail/EmailSlotControl.h"

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailViewController.h"
#include "host/Object.h"
#include "host/ui/Label.h"

void EmailSlotControl::SetInfo(const std::string& subject, const std::string& sender,
                               const std::string& preview, bool read, int situationId) {
    if (m_subject) m_subject->SetText(subject);
    if (m_sender) m_sender->SetText(sender);
    if (m_preview) m_preview->SetText(preview);
    if (UnreadDotMark) UnreadDotMark->SetActive(!read);
    SituationId = situationId;
}

void EmailSlotControl::OnClick() {
    if (EmailAppController::Instance && EmailAppController::Instance->EmailViewController)
        EmailAppController::Instance->EmailViewController->OpenEmail(SituationId);
}
