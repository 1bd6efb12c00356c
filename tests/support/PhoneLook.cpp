/*
 * Starts the real home page with chosen app scenes and runs frames until the phone is ready to be
 * drawn. PhoneLook builds on HomePhoneLook: it first copies the shipped rows and selects the
 * profile, and only then builds the phone.
 */
#include "PhoneLook.h"

#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "layouts/BankAppLayout.h"
#include "layouts/CircleAppLayout.h"
#include "layouts/HomePageLayout.h"
#include "layouts/NewsAppLayout.h"
#include "shell/AppSceneLoader.h"
#include "shell/ViewController.h"
#include "story/ClusterModule.h"

namespace testing_support {

void HomePhoneLook::SetUp() {
    host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    screen.Install();
}

void HomePhoneLook::BuildPhone(std::initializer_list<void (*)()> registerAppScenes, Story story) {
    RegisterHomePageScene();
    for (auto registerScene : registerAppScenes) registerScene();
    host::SceneManager::BuildNow(kHomePageScene, false);
    // Removed before the first frame runs, so the cluster module gets no frame in which to start
    // the story.
    if (story == Story::Still) host::DestroyImmediate(ClusterModule::Instance->gameObject());
    host.runner.Frame();
    // Scenes load over several frames; the wait ends after 5 seconds at the latest.
    host.runner.RunUntil([] { return AppSceneLoader::Instance->ScenesLoaded(); }, 5);
    host.runner.Frames(2);
}

void HomePhoneLook::Open(Utility::App app) {
    ViewController::Instance->OpenApp(app);
    host.runner.RunFor(1.5);
}

void PhoneLook::SetUp() {
    HomePhoneLook::SetUp();
    db.Exec("ATTACH DATABASE '" + std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db' AS shipped");
    // SELECT * without column names works only while both tables have the same columns in the same
    // order.
    db.Exec("INSERT INTO Profile SELECT * FROM shipped.Profile");
    db.Exec("INSERT INTO News SELECT * FROM shipped.News");
    db.Exec("DETACH DATABASE shipped");
    host::Prefs::SetInt("Profile", 1);
    BuildPhone({RegisterNewsAppScene, RegisterBankAppScene, RegisterCircleAppScene}, Story::Still);
}

void PhoneLook::Run(AppCallbackEvent::Listener listener, std::vector<std::string> arg) {
    AppCallbackEvent event;
    event.AddListener(std::move(listener), std::move(arg));
    event.Invoke();
}

}  // namespace testing_support
