#include "shell/AppController.h"

#include "host/Camera.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/World.h"
#include "shell/ViewController.h"

AppController* AppController::GetAppController(Utility::App appType) {
    auto it = m_appControllers.find(appType);
    if (it == m_appControllers.end()) return nullptr;
    AppController* controller = it->second.Get();
    // A controller that is gone (its scene unloaded) is forgotten, so it reads as never registered.
    if (!controller) m_appControllers.erase(it);
    return controller;
}

std::vector<AppController*> AppController::GetAppControllers() {
    std::vector<AppController*> out;
    for (host::Object* root : host::World::Get().Roots())
        for (AppController* c : root->GetComponentsInChildren<AppController>()) out.push_back(c);
    return out;
}

void AppController::Start() {
    RemoveOtherCameras();
    Register();
    ViewController* window = host::Find<ViewController>();
    if (window && AppInfo) window->InitAppScene(AppInfo->App);
    // The profile runs the waiting Inits before the scheduler can start nodes.
    auto init = [self = host::Ref<AppController>(this)] {
        if (AppController* controller = self.Get()) controller->Init();
    };
    auto gates = InitGates;
    for (InitGate* gate : gates)
        if (gate->HoldInit(init)) return;
    Init();
}

void AppController::ShowItem(const std::string& id) {
    m_itemToShow = id;
    if (IsShow()) ShowPendingItem();
}

void AppController::ShowPendingItem() {
    if (!m_itemToShow) return;
    const std::string id = std::move(*m_itemToShow);
    m_itemToShow.reset();
    OnShowItem(id);
}

void AppController::RemoveOtherCameras() {
    host::Camera* mainCamera = host::Camera::main();
    for (host::Camera* camera : host::Camera::All()) {
        if (camera == mainCamera || !camera->isActiveAndEnabled()) continue;
        host::DestroyImmediate(camera->gameObject());
    }
}

void AppController::Register() {
    // Without a descriptor there is no key to register under; the app still initialises.
    if (!AppInfo) return;
    m_appControllers.erase(AppInfo->App);
    m_appControllers[AppInfo->App] = host::Ref<AppController>(this);
}
