#pragma once
#include <map>
#include <memory>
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

protected:
    // Subclasses that override Start must call AppController::Start first.
    void Start() override;

private:
    void Register();
    void RemoveOtherCameras();

    bool m_isShow = false;
    bool m_isShowBeforeTransition = false;
    // Refers to controllers without owning them; host::Ref reads null once one is destroyed.
    static inline std::map<Utility::App, host::Ref<AppController>> m_appControllers;
};
