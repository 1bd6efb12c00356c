#pragma once
#include <memory>

#include "host/Instance.h"
#include "host/Ref.h"
#include "notifications/NotificationController.h"
#include "shell/AppController.h"
#include "story/EndingManager.h"

class SettingViewController;

// The settings app. It has no story content; the ending tells it how the playthrough ended, and
// the end-of-game banner asks it to open on the game log.
class SettingAppController : public host::SingleInstance<SettingAppController, AppController> {
public:
    // The app's screen, set in the layout.
    SettingViewController* ViewController = nullptr;

    // No story node is meant for this app: raises std::logic_error.
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) override;
    void Init() override;
    void OnShowBeforeTransition() override;
    void OnShow() override {}
    void OnHide() override {}
    // The ending's banner has nothing to add over the ending page.
    bool ShowsItem(const std::string& id) const override;

    // goodEnding: the bank balance is not negative.
    void EndGame(bool goodEnding);
    // The end-of-game banner was tapped; the app opens right after.
    void OpenSummary();
    // Set when the player chose to read the ending of a finished story: once the story reaches
    // its end again, the app opens on the ending page by itself.
    static inline bool OpenEndingAtEnd = false;

protected:
    // Joins the ending's and the banners' lists while it exists.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Join();
    host::Ref<EndingManager> m_ending;
    host::Ref<NotificationController> m_banners;
    int m_endedHeard = 0, m_summaryHeard = 0;
};
