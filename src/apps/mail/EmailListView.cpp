/*
 * Redraws the inbox in one pass over two sources: the e-mails the execution manager still holds,
 * then the groups the data manager has loaded. Both loops draw through slotAt, which makes a new
 * slot when the pass runs past the existing ones, so slots must be filled in order from 0. The
 * count reached at the end decides which slots are surplus and whether the empty notice shows.
 */
#include "apps/mail/EmailListView.h"

#include <algorithm>
#include <stdexcept>

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailDataManager.h"
#include "apps/mail/EmailExecutionManager.h"
#include "apps/mail/EmailSlotControl.h"
#include "database/StoryCalendar.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"

void EmailListView::OnShowBeforeTransition() {
    if (EmailAppController* app = host::Find<EmailAppController>()) app->RequestLatestEmails();
    UpdateView();
}

void EmailListView::UpdateView() {
    EmailAppController* app = host::Find<EmailAppController>();
    if (!app || !app->EmailExeManager || !app->EmailDataManager) return;

    const std::vector<int> keys = app->EmailExeManager->GetKeyList();
    for (size_t i = 0; i < keys.size(); ++i) {
        auto e = app->EmailExeManager->GetEmailExe(keys[i]);
        slotAt(i)->SetInfo(e->Subject, e->WithWho, e->Content, false, e->Situation_Id);
        // A pending e-mail carries the current story date; a history thread below carries the one
        // stamped for its newest e-mail.
        slotAt(i)->SetDate(StoryClock::NowAs(StoryTime::ShortDate));
    }
    const auto stamps = DataBank::StoryCalendar::Stamps("MailHistory");

    // A thread with a pending e-mail is listed once, as unread, above every read thread.
    size_t fill = keys.size();
    for (int situationId : app->EmailDataManager->GetKeyList()) {
        if (std::find(keys.begin(), keys.end(), situationId) != keys.end()) continue;
        const EmailGroupInfo* group = app->EmailDataManager->GetEmailGroup(situationId);
        // The last e-mail of the group; a null here leaves preview and date blank, but the thread
        // still gets its slot.
        const EmailInfo* newest = group->GetEmailInfo(group->GetEmailCount() - 1);
        slotAt(fill)->SetInfo(group->Subject, group->Sender, newest ? newest->content : "", true,
                              group->SituationId);
        slotAt(fill)->SetDate(newest ? StoryClock::StampAs(stamps, std::to_string(newest->indexInDatabase),
                                                           StoryTime::ShortDate)
                                     : std::string());
        ++fill;
    }

    // Popped before it is destroyed, so the list never holds a dead slot. With 5 slots and 3
    // threads, indices 4 and 3 go.
    while (emailSlots.size() > fill) {
        EmailSlotControl* last = emailSlots.back();
        emailSlots.pop_back();
        host::DestroyImmediate(last->gameObject());
    }
    if (EmptyNotice) EmptyNotice->SetActive(fill == 0);
}

// Expects index to be at most the current size: a larger one would still append a single slot, not
// fill the gap.
EmailSlotControl* EmailListView::slotAt(size_t index) {
    if (index < emailSlots.size()) return emailSlots[index];
    host::Object* parent = emailSlotsContainer ? emailSlotsContainer->gameObject() : gameObject();
    host::Object* copy = host::Instantiate(SlotTemplate, parent);
    auto* slot = copy ? copy->GetComponent<EmailSlotControl>() : nullptr;
    if (!slot) throw std::logic_error("EmailListView: the slot template has no EmailSlotControl");
    emailSlots.push_back(slot);
    return slot;
}
