#pragma once
// The real phone over the shipped story's content, for looking at the news, bank and circle apps
// as a player sees them. Header-only: the bank and circle look tests include it too. Pictures go
// to $KEELSTONE_SHOTS when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/render/HeadlessBackend.h"
#include "layouts/BankAppLayout.h"
#include "layouts/CircleAppLayout.h"
#include "layouts/HomePageLayout.h"
#include "layouts/NewsAppLayout.h"
#include "shell/AppSceneLoader.h"
#include "shell/ViewController.h"
#include "story/AppCallbackEvent.h"
#include "story/ClusterModule.h"

struct PhoneLook : testing::Test {
    testing_support::HostFixture host;
    host::HeadlessBackend backend{0.5f};
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();

    void SetUp() override {
        host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
        backend.Install();
        // Dalia's profile and the story's rows, without any history yet.
        db.Exec("ATTACH DATABASE '" + std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db' AS shipped");
        db.Exec("INSERT INTO Profile SELECT * FROM shipped.Profile");
        db.Exec("INSERT INTO News SELECT * FROM shipped.News");
        db.Exec("DETACH DATABASE shipped");
        host::Prefs::SetInt("Profile", 1);
        RegisterHomePageScene();
        RegisterNewsAppScene();
        RegisterBankAppScene();
        RegisterCircleAppScene();
        host::SceneManager::BuildNow(kHomePageScene, false);
        // The story stays still: only what the test delivers arrives.
        host::DestroyImmediate(ClusterModule::Instance->gameObject());
        host.runner.Frame();
        host.runner.RunUntil([] { return AppSceneLoader::Instance->ScenesLoaded(); }, 5);
        host.runner.Frames(2);
    }

    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("KEELSTONE_SHOTS"))
            backend.Screenshot(std::string(dir) + "/" + name);
        backend.renderer().Render(true);
    }

    void Open(Utility::App app) {
        ViewController::Instance->OpenApp(app);
        host.runner.RunFor(1.5);
    }

    static void Run(AppCallbackEvent::Listener listener, std::vector<std::string> arg) {
        AppCallbackEvent event;
        event.AddListener(std::move(listener), std::move(arg));
        event.Invoke();
    }
};
