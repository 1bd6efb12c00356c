#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "shell/AppInfo.h"
#include "shell/Utility.h"

namespace host {
class RectTransform;
}
class AppExecution;

// The base of every app's controller. At its first frame it removes stray cameras, registers
// itself under its app, has its screen put into the app window and runs Init.
class AppController : public host::Component {
public:
    host::RectTransform* RootUI = nullptr;  // the root of the app's screen, set by its layout
    std::shared_ptr<::AppInfo> AppInfo;

    void SetAppInfo(std::shared_ptr<::AppInfo> appInfo) { AppInfo = std::move(appInfo); }

    bool IsShow() const { return m_isShow; }
    void SetIsShow(bool value) { m_isShow = value; }
    bool IsShowBeforeTransition() const { return m_isShowBeforeTransition; }
    void SetIsShowBeforeTransition(bool value) { m_isShowBeforeTransition = value; }

    // The registered controller of an app, or nullptr; a destroyed controller is never returned.
    static AppController* GetAppController(Utility::App appType);
    // Every existing, active controller, from the live objects rather than the registry.
    static std::vector<AppController*> GetAppControllers();

    virtual void ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) = 0;
    virtual void OnShow() = 0;
    virtual void OnShowBeforeTransition() = 0;
    virtual void OnHide() = 0;
    virtual void Init() = 0;

    // What waits for the player here, for the badge on the home icon (0: no badge).
    virtual int UnreadCount() const { return 0; }

    // Opens one item of the app, what a banner points to (a conversation, a thread): at once when
    // the app is on screen, otherwise as soon as its window is in place.
    void ShowItem(const std::string& id);
    // The window calls this once the app is shown; a closing window drops the request.
    void ShowPendingItem();
    void ForgetPendingItem() { m_itemToShow.reset(); }
    // Whether the player is looking right now at what a banner under this identifier is about
    // (its conversation, its thread, the app itself); such a banner is news to nobody.
    virtual bool ShowsItem(const std::string&) const { return false; }

    // What an app's Init waits for: the profile, which the bank and circle apps read there and
    // which the database start-up readies later than app scenes usually register. Such a
    // component joins InitGates in Awake and leaves in OnDestroy.
    class InitGate {
    public:
        // True when it takes `init`, to run it once it is ready.
        virtual bool HoldInit(std::function<void()> init) = 0;

    protected:
        ~InitGate() = default;
    };
    static inline std::vector<InitGate*> InitGates;

protected:
    // Apps with items of their own open the one named; the default has none.
    virtual void OnShowItem(const std::string&) {}

    // Subclasses that override Start must call AppController::Start first.
    void Start() override;

private:
    void Register();
    void RemoveOtherCameras();

    bool m_isShow = false;
    bool m_isShowBeforeTransition = false;
    std::optional<std::string> m_itemToShow;
    // Refers to controllers without owning them; host::Ref reads null once one is destroyed.
    static inline std::map<Utility::App, host::Ref<AppController>> m_appControllers;
};
