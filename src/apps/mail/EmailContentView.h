#pragma once
#include <memory>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Routine.h"
#include "story/AppExecution.h"

namespace host {
class Label;
class RectTransform;
class ScrollRect;
}  // namespace host
class EmailContentControl;
class EmailGroupInfo;

// One open thread: its history, its pending e-mail, the two reply choices and the reply window
// that slides up from below. It also moves the thread on: a read e-mail with one follow-up is
// finished two seconds after it is on screen (or at once when the player leaves), and a chosen
// reply is sent from the reply window.
class EmailContentView : public host::Component {
public:
    float m_lerpSpeed = 10;
    float m_lerpThreshold = 0.997f;

    // Set in the scene.
    host::Label* Subject = nullptr;
    host::Label* Option1 = nullptr;
    host::Label* Option2 = nullptr;
    host::Label* ReplyToWhom = nullptr;
    host::Label* ReplyContent = nullptr;
    host::RectTransform* ReplyWindow = nullptr;
    host::RectTransform* EmailContentContainer = nullptr;
    host::RectTransform* ReplyOptionPanel = nullptr;
    host::RectTransform* BackPanel = nullptr;  // the cover behind the reply window
    host::Prefab BlockTemplate;                // each copy carries an EmailContentControl
    host::ScrollRect* MainScroll = nullptr;

    std::vector<EmailContentControl*> EmailList;

    int CurrentSituationId() const { return m_currentSituationId; }
    int CurrentSelection() const { return m_currentSelection; }
    bool IsReplyWndOn() const { return isReplyWndOn; }
    // True from the start of an auto-advance wait until it is done or the thread is left.
    bool IsWaitingForNextEmail() const { return m_waitPending; }
    host::Vec3 ReplyPopUpCenterPos() const { return m_replyPopUpCenterPos; }
    // One window height below the up position: hidden.
    host::Vec3 ReplyPopUpDownPos() const;

    // Null when the thread has no history / nothing pending.
    const EmailGroupInfo* GroupInfo() const;
    std::shared_ptr<EmailExecutionObj> ExeObj() const;

    void OnInit();
    void SetCurrentSituation(int situationId) { m_currentSituationId = situationId; }
    void OnShowBeforeTransition();
    void OnExecuteObj(const EmailExecutionObj& exeObj);
    void StartNextEmailCountDown();
    // Leaving the thread: a running wait is cut short and its step taken at once.
    void OnHide();
    void UpdateView();
    // Glides the thread down by one screen.
    void ScrollToBottom();
    // The scroll position that puts the newest e-mail's header at the top of the view (the
    // bottom of the column when the newest e-mail is longer than what is left below it).
    float NewestEmailPosition() const;

    // The choice buttons pass 1 and 2.
    void OnClick(int selection);
    void OnBack();
    void OnSend();
    // Puts the reply window down at once and forgets the choice; nothing is sent.
    void LowerReplyWindow();

protected:
    void OnEnable() override;

private:
    void updateReplyWindowView(const std::string& replyContent);
    void switchReplyPanel(bool on);
    host::Routine switchReplyPanelCor(bool on);
    host::Routine waitForNextEmail(unsigned generation);
    void advance(const std::shared_ptr<AppCallback>& callback);
    void stopWait();
    EmailContentControl* blockAt(size_t index);
    void setActive(host::RectTransform* rect, bool active);

    int m_currentSituationId = -1;
    host::Vec3 m_replyPopUpCenterPos;
    int m_currentSelection = 0;
    bool isReplyWndOn = false;
    host::RoutineHandle m_replySlide;
    host::RoutineHandle m_waitForNextEmail;
    // Closing the app switches the page off before OnHide runs, which ends the wait routine; the
    // flag remembers that a wait was under way so leaving still finishes the e-mail.
    bool m_waitPending = false;
    // Tells a finishing wait whether it is still the current one or a later arrival restarted it.
    unsigned m_waitGeneration = 0;
};
