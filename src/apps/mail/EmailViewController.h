#pragma once
#include <functional>
#include <memory>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Routine.h"
#include "story/AppExecution.h"

class EmailListView;
class EmailContentView;

// Owns the two pages of the mail app: the inbox and one open thread, which slides in from the
// right over it. Announces arriving e-mails and refreshes whichever page is up.
class EmailViewController : public host::Component {
public:
    enum class Page { List = 0, Content = 1 };

    float m_lerpSpeed = 10;
    float m_lerpThreshold = 0.997f;
    // Set in the scene. The content view's own rectangle is the page that slides.
    ::EmailListView* EmailListView = nullptr;
    ::EmailContentView* EmailContentView = nullptr;

    host::Vec3 ContentCenterPos;  // the content page's resting place, recorded at OnInit
    // One page width to the right of the resting place, off screen.
    host::Vec3 ContentRightPos() const;
    Page CurrentPage() const { return m_currentPage; }

    void OnInit();
    // Banner and sound first, then the page on screen is brought up to date.
    void OnExecute(const std::shared_ptr<EmailExecutionObj>& exeObj);
    // The app always opens on the inbox.
    void OnShowBeforeTransition();
    void OnHide();
    void OpenEmail(int situationId);
    // Brings up one thread from either page, without a tap sound of its own.
    void ShowThread(int situationId);
    void BackToListView();

private:
    void raiseArrivalSignals(const EmailExecutionObj& exeObj);
    void switchToPage(Page page);
    host::Routine switch2Page(Page page, std::function<void()> then);
    void placeContentPage(host::Vec3 localPos);

    Page m_currentPage = Page::List;
    host::RoutineHandle m_pageSlide;
};
