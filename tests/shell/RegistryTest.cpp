/*
 * Checks how app controllers and app descriptors become reachable through the static lookups in
 * Utility. Stub controllers are attached to host objects, and the fixture's runner steps the
 * frames, because registration happens in a frame and not in AddComponent. The descriptor tests
 * put an AppInfoModule into the world as the table and follow a scene request from a loading
 * component to the scene's registered builder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Camera.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "shell/AppController.h"
#include "shell/AppInfoLoading.h"
#include "shell/AppInfoModule.h"
#include "shell/AppSceneLoader.h"

namespace {

class StubController : public AppController {
public:
    // Counts the Init calls, so a test can tell that a frame ran it exactly once.
    int inits = 0;
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>&) override {}
    void OnShow() override {}
    void OnShowBeforeTransition() override {}
    void OnHide() override {}
    void Init() override { ++inits; }
};

std::shared_ptr<AppInfo> Info(Utility::App app, std::string scene = "") {
    auto info = std::make_shared<AppInfo>();
    info->App = app;
    info->AppName = std::string(Utility::AppName(app));
    info->SceneName = std::move(scene);
    return info;
}

StubController* AddStub(Utility::App app, const std::string& name) {
    auto* c = host::Object::Create(name)->AddComponent<StubController>();
    // The descriptor is set before any frame runs, so the controller already knows its app when it
    // registers.
    c->SetAppInfo(Info(app));
    return c;
}

struct RegistryTest : testing::Test {
    testing_support::HostFixture host;
};

TEST_F(RegistryTest, AControllerRegistersAtItsFirstFrameAndTheLaterOneWins) {
    StubController* first = AddStub(Utility::Mail, "MailA");
    // Adding the component does not register it; the lookup stays null until a frame has run.
    EXPECT_EQ(Utility::GetAppController(Utility::Mail), nullptr);
    host.runner.Frame();
    EXPECT_EQ(Utility::GetAppController(Utility::Mail), first);
    EXPECT_EQ(first->inits, 1);

    StubController* second = AddStub(Utility::Mail, "MailB");
    host.runner.Frame();
    EXPECT_EQ(Utility::GetAppController(Utility::Mail), second);
    EXPECT_EQ(Utility::GetAppController(Utility::Text), nullptr);
}

TEST_F(RegistryTest, ALookupNeverReachesADestroyedController) {
    StubController* text = AddStub(Utility::Text, "TextApp");
    host.runner.Frame();
    host::Destroy(text->gameObject());
    // The lookup is checked only after a further frame, so the test says nothing about the moment
    // between Destroy and that frame.
    host.runner.Frame();
    EXPECT_EQ(Utility::GetAppController(Utility::Text), nullptr);

    // Unloading the whole phone (a new game) leaves nothing behind either.
    AddStub(Utility::News, "NewsApp");
    host.runner.Frame();
    host::World::Reset();
    // No frame runs after the reset, so the lookup must already be empty when Reset returns.
    EXPECT_EQ(Utility::GetAppController(Utility::News), nullptr);
}

TEST_F(RegistryTest, ScanningFindsOnlyActiveControllers) {
    StubController* on = AddStub(Utility::Text, "On");
    StubController* off = AddStub(Utility::Mail, "Off");
    off->gameObject()->SetActive(false);
    // No frame has run, so neither stub has registered: the scan finds controllers by itself. Mail
    // is left out because its object is inactive.
    EXPECT_EQ(Utility::GetAppControllers(), std::vector<AppController*>{on});
}

TEST_F(RegistryTest, OnlyTheMainCameraSurvivesAnAppsFirstFrame) {
    auto* mainCam = host::Object::Create("Main")->AddComponent<host::Camera>();
    mainCam->isMain = true;
    host::Object* extra = host::Object::Create("SceneCamera");
    extra->AddComponent<host::Camera>();
    host::Object* disabled = host::Object::Create("OffCamera");
    disabled->AddComponent<host::Camera>()->SetEnabled(false);
    AddStub(Utility::Text, "TextApp");
    host.runner.Frame();
    // Of the three cameras the main one and the disabled one are left. The app's first frame
    // removes the enabled extra, while a disabled camera keeps its component.
    EXPECT_EQ(host::Camera::All().size(), 2u);
    EXPECT_EQ(host::Camera::main(), mainCam);
    EXPECT_NE(disabled->GetComponent<host::Camera>(), nullptr);
}

TEST_F(RegistryTest, AnEmptyDescriptorTableHasSixEmptySlots) {
    host::Object::Create("Infos")->AddComponent<AppInfoModule>();
    // There is one slot for each app, and the app's enum value is the index, so a slot without a
    // descriptor has to stay in the list as null.
    EXPECT_EQ(Utility::GetAppInfos(), std::vector<AppInfo*>(6, nullptr));
    EXPECT_EQ(Utility::GetAppInfo(Utility::Bank), nullptr);
}

TEST_F(RegistryTest, LoadingADescriptorFillsItsSlotAndQueuesItsScene) {
    std::vector<std::string> built;
    // The builder only notes its name, so the list shows both that the scene was built and that it
    // was built once.
    host::SceneManager::Register("BankScene", [&] { built.push_back("BankScene"); });
    auto* module = host::Object::Create("Infos")->AddComponent<AppInfoModule>();
    auto* loader = host::Object::Create("Loader")->AddComponent<AppSceneLoader>();
    auto* loading = host::Object::Create("BankLoading")->AddComponent<AppInfoLoading>();
    loading->AppInfo = Info(Utility::Bank, "BankScene");

    // Both conditions are needed: ScenesLoaded is also true when nothing was ever queued, as the
    // test without a table shows, so on its own it could end the run too early.
    host.runner.RunUntil([&] { return !built.empty() && loader->ScenesLoaded(); }, 2);
    // Compared by address: the table hands out the very descriptor that the loading component
    // holds, not a copy.
    EXPECT_EQ(module->GetAppInfo(Utility::Bank), loading->AppInfo.get());
    EXPECT_EQ(Utility::GetAppInfos()[Utility::Bank], loading->AppInfo.get());
    EXPECT_EQ(built, std::vector<std::string>{"BankScene"});
}

TEST_F(RegistryTest, WithoutADescriptorTableNothingIsQueued) {
    std::vector<std::string> built;
    host::SceneManager::Register("BankScene", [&] { built.push_back("BankScene"); });
    auto* loader = host::Object::Create("Loader")->AddComponent<AppSceneLoader>();
    Info(Utility::Bank, "BankScene")->LoadAppInfo();
    // Three frames give a wrongly queued scene time to be built before the checks.
    host.runner.Frames(3);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(loader->ScenesLoaded());
}

TEST(UtilityTest, AppNamesMatchTheSituationAppColumn) {
    const std::pair<Utility::App, const char*> names[] = {
        {Utility::Text, "Text"}, {Utility::Mail, "Mail"}, {Utility::News, "News"},
        {Utility::Bank, "Bank"}, {Utility::Team, "Team"}, {Utility::Setting, "Setting"},
    };
    for (auto [app, name] : names) {
        EXPECT_EQ(Utility::AppName(app), name);
        EXPECT_EQ(Utility::AppFromName(name), app);
    }
    // Matching is exact, case included, and a miss gives nullopt instead of some default app.
    EXPECT_EQ(Utility::AppFromName("COUNT"), std::nullopt);
    EXPECT_EQ(Utility::AppFromName("text"), std::nullopt);
}

}  // namespace
