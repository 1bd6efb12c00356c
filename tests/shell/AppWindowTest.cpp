/*
 * Follows the app window through opening, closing and switching, and checks which calls the app
 * receives, in what order and with which flags. SetUp builds a small phone: a window, a mark 2160
 * below it as the closed position, and two apps, A for Text and B for Mail. RecordingApp writes
 * each call to the shared log through g_log. The tests act through the ViewController, let the
 * transition run and then compare the log and the window's height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "shell/AppInfoModule.h"
#include "shell/ViewController.h"

namespace {

// Points at the running test's log. TearDown clears it because the vector dies with the fixture,
// and an app called during the later clean-up must not write to it.
std::vector<std::string>* g_log = nullptr;

// Records every call the window makes, with the two flags as the app reads them at that moment.
class RecordingApp : public AppController {
public:
    std::string tag;
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>&) override {}
    void OnShow() override { Record("OnShow"); }
    void OnShowBeforeTransition() override { Record("OnShowBeforeTransition"); }
    void OnHide() override { Record("OnHide"); }
    void Init() override {}

private:
    // The flags come out as 0 or 1, so an entry reads "A.OnShow bt=1 show=1". The tests compare
    // whole strings, so any change to this format has to be made there too.
    void Record(const std::string& what) {
        if (g_log)
            g_log->push_back(tag + "." + what + " bt=" + std::to_string(IsShowBeforeTransition()) +
                             " show=" + std::to_string(IsShow()));
    }
};

// Counts the deactivations it sees and keeps a routine of its own running.
class WindowChild : public host::Component {
public:
    int disables = 0;
    host::RoutineHandle routine;
    void Begin() { routine = StartRoutine(Forever()); }

protected:
    void OnDisable() override { ++disables; }

private:
    // Never returns by itself, so a handle that is no longer running proves the routine was
    // stopped from outside.
    host::Routine Forever() {
        while (true) co_await host::NextFrame();
    }
};

class Forever : public host::Component {};

struct AppWindowTest : testing::Test {
    testing_support::HostFixture host;
    std::vector<std::string> log;
    ViewController* vc = nullptr;
    host::Object* window = nullptr;
    host::Object* content = nullptr;
    // Indexed by the app value, and null for apps that a test has not made.
    RecordingApp* apps[Utility::COUNT] = {};

    void SetUp() override {
        g_log = &log;
        host::Object* root = host::Object::Create("Phone");
        root->transform()->Stretch();
        root->AddComponent<AppInfoModule>();
        window = host::Object::Create("Window", root);
        window->transform()->Stretch();
        content = host::Object::Create("Content", window);
        content->transform()->Stretch();
        host::Object* down = host::Object::Create("Down", root);
        down->transform()->Stretch();
        // With the open position at 1080, this puts the closed one at 1080 - 2160 = -1080.
        down->transform()->SetAnchoredPosition({0, -2160});
        vc = root->AddComponent<ViewController>();
        vc->m_appPanelView.AppWindow = window->transform();
        vc->m_appPanelView.AppWindowDown = down->transform();
        vc->m_appPanelView.AppContentPanel = content->transform();
        vc->m_appPanelView.m_lerpSpeed = 10;
        vc->m_appPanelView.m_lerpThreshold = 0.997f;
        MakeApp(Utility::Text, "A");
        MakeApp(Utility::Mail, "B");
        host.runner.Frame();  // first frames: window records its open position, apps register
        log.clear();
    }
    void TearDown() override { g_log = nullptr; }

    // The new app is only known to the window after another frame, so tests that call this
    // themselves run one before they go on. Without a root, RootUI stays unset, which stands for
    // an app that has no screen.
    RecordingApp* MakeApp(Utility::App app, const std::string& tag, bool withRoot = true) {
        host::Object* scene = host::Object::Create("Scene" + tag);
        auto* controller = scene->AddComponent<RecordingApp>();
        controller->tag = tag;
        auto info = std::make_shared<AppInfo>();
        info->App = app;
        info->AppName = "App " + tag;
        controller->SetAppInfo(info);
        if (withRoot) controller->RootUI = host::Object::Create("Root" + tag, scene)->transform();
        apps[app] = controller;
        return controller;
    }

    float WindowY() const { return window->transform()->position().y; }
    bool WindowShown() const { return window->activeSelf(); }
    void RunUntilQuiet() {
        // The result is not passed on, so the expectations after each call have to show that the
        // transition really finished.
        host.runner.RunUntil([&] { return !vc->m_appPanelView.m_appPanelShowTransition.IsRunning(); }, 5);
    }
};

TEST_F(AppWindowTest, OpeningAndClosingCallTheAppInOrderWithTheFlagsAsDescribed) {
    vc->OpenApp(Utility::Text);
    // The first step runs at once: the app reads the flag as still false inside the call.
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnShowBeforeTransition bt=0 show=0"}));
    EXPECT_TRUE(apps[Utility::Text]->IsShowBeforeTransition());
    EXPECT_FALSE(apps[Utility::Text]->IsShow());
    RunUntilQuiet();
    EXPECT_NEAR(WindowY(), 1080, 0.001);  // the open position: canvas centre
    vc->CloseAppWindow();
    // Closing lowers the flag inside the call, before the window has finished moving down.
    EXPECT_FALSE(apps[Utility::Text]->IsShowBeforeTransition());
    EXPECT_EQ(vc->CurrentAppController(), apps[Utility::Text]);  // still current while closing
    RunUntilQuiet();
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnShowBeforeTransition bt=0 show=0", "A.OnShow bt=1 show=1",
                                             "A.OnHide bt=0 show=0"}));
    EXPECT_EQ(vc->CurrentAppController(), nullptr);
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(apps[Utility::Text]->RootUI->gameObject()->activeSelf());
    EXPECT_NEAR(WindowY(), 1080 - 2160, 0.001);
}

TEST_F(AppWindowTest, OpeningAnotherAppHidesTheFirstAtOnceAndStartsFromTheBottom) {
    vc->OpenApp(Utility::Text);
    RunUntilQuiet();
    log.clear();
    vc->OpenApp(Utility::Mail);
    // No frame has run since OpenApp, so both calls happened inside it, the old app's OnHide
    // first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A.OnHide bt=0 show=0", "B.OnShowBeforeTransition bt=0 show=0"}));
    // One sixth of the way up from -1080 is about -720, while carrying on from the open position
    // would have left it near 1080.
    EXPECT_LT(WindowY(), 0);  // back near the bottom after one step (open is 1080)
    EXPECT_FALSE(apps[Utility::Text]->RootUI->gameObject()->activeSelf());
    EXPECT_TRUE(apps[Utility::Mail]->RootUI->gameObject()->activeSelf());
    RunUntilQuiet();
    EXPECT_EQ(log.back(), "B.OnShow bt=1 show=1");
}

TEST_F(AppWindowTest, InterruptedOpeningsNeverCallOnShow) {
    struct Case {
        const char* name;
        bool closeInstead;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"closed during the opening", true, {"A.OnShowBeforeTransition bt=0 show=0", "A.OnHide bt=0 show=0"}},
        {"replaced during the opening",
         false,
         {"A.OnShowBeforeTransition bt=0 show=0", "A.OnHide bt=0 show=0",
          "B.OnShowBeforeTransition bt=0 show=0", "B.OnShow bt=1 show=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Both cases share one window, so each has to begin with it closed and no app current.
        vc->OpenApp(Utility::Text);
        host.runner.Frames(3);
        if (c.closeInstead) {
            vc->CloseAppWindow();
            // Jumped to the open position, then took one step of 1/6 of the way down.
            EXPECT_NEAR(WindowY(), 1080 - 2160.f / 6, 0.01);
        } else {
            vc->OpenApp(Utility::Mail);
        }
        RunUntilQuiet();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(apps[Utility::Text]->IsShow());
        // Closes the second app after the log was compared. If Mail stayed open, a case added
        // after this one would find an extra B.OnHide at the start of its log.
        if (!c.closeInstead) {
            vc->CloseAppWindow();
            RunUntilQuiet();
        }
    }
}

TEST_F(AppWindowTest, TappingTheOpenOrClosingAppsIconDoesNothing) {
    testing_support::LogCapture capture;
    AppInfo& info = *apps[Utility::Text]->AppInfo;
    vc->ClickApp(info);
    EXPECT_TRUE(capture.Has("App Clicked: App A"));
    RunUntilQuiet();
    log.clear();
    vc->ClickApp(info);
    EXPECT_TRUE(log.empty());
    vc->CloseAppWindow();
    host.runner.Frame();
    vc->ClickApp(info);  // closing: still current
    vc->OpenApp(Utility::Text);
    // Still one: taps on the current app are dropped before the message is written, both while it
    // is open and while it is closing.
    EXPECT_EQ(capture.Count("App Clicked: App A"), 1);
    RunUntilQuiet();
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnHide bt=0 show=0"}));
}

TEST_F(AppWindowTest, PressingCloseAgainRestartsFromTheOpenPosition) {
    vc->OpenApp(Utility::Text);
    RunUntilQuiet();
    vc->CloseAppWindow();
    // Now at step 6, where (5/6)^6, about 0.335, of the way is left: -1080 + 2160 × 0.335, about
    // -357. Closing again jumps up and takes one step, to 720, so the height must rise.
    host.runner.Frames(5);
    float partWay = WindowY();
    vc->CloseAppWindow();
    EXPECT_GT(WindowY(), partWay);
    RunUntilQuiet();
    EXPECT_EQ(log.back(), "A.OnHide bt=0 show=0");
    // The second press restarts the movement but must not tell the app twice that it is hidden.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.OnHide bt=0 show=0"), 1);
}

TEST_F(AppWindowTest, EveryOpeningStepEndsRoutinesUnderTheWindowButNotOnTheController) {
    auto* child = apps[Utility::Text]->RootUI->gameObject()->AddComponent<WindowChild>();
    int stepsSeen = 0;
    vc->OpenApp(Utility::Text);
    host.runner.Frame();
    // Started between two steps, so the next frame's step is the one that has to end it.
    child->Begin();
    // The lambda captures nothing. It is destroyed right after this statement while its routine
    // runs on, so a captured variable would be read after its end.
    host::RoutineHandle scroll = vc->StartRoutine([]() -> host::Routine {
        while (true) co_await host::NextFrame();
    }());
    int before = child->disables;
    host.runner.Frame();
    stepsSeen = child->disables - before;
    // One frame is one step, and each step deactivates the window once. That ends routines of
    // components below it, while the controller sits on the root above and keeps its own.
    EXPECT_EQ(stepsSeen, 1);
    EXPECT_FALSE(child->routine.IsRunning());
    EXPECT_TRUE(scroll.IsRunning());
    RunUntilQuiet();
    // Once open the window stays put: routines started now live on.
    child->Begin();
    host.runner.Frames(3);
    EXPECT_TRUE(child->routine.IsRunning());
}

TEST_F(AppWindowTest, AppsWithoutAControllerOrScreenLeaveTheWindowAsItWas) {
    MakeApp(Utility::News, "N", /*withRoot=*/false);
    host.runner.Frame();
    vc->OpenApp(Utility::Text);
    RunUntilQuiet();
    log.clear();
    vc->OpenApp(Utility::News);  // registered, but has no screen
    vc->OpenApp(Utility::Bank);  // never registered
    // Only one OnHide: opening News already left no current app, so opening Bank has nothing to
    // hide. News itself gets no call, since it has no screen.
    EXPECT_EQ(log, (std::vector<std::string>{"A.OnHide bt=0 show=0"}));
    EXPECT_EQ(vc->CurrentAppController(), nullptr);
    EXPECT_TRUE(WindowShown());
    vc->CloseAppWindow();  // the empty window just goes down
    RunUntilQuiet();
    EXPECT_FALSE(WindowShown());
}

TEST_F(AppWindowTest, AScreenArrivingWhileOpenHidesTheWindowWithoutOnHide) {
    vc->OpenApp(Utility::Text);
    RunUntilQuiet();
    log.clear();
    // Made while Text is open, so its screen is attached during the next frame, with the window in
    // use.
    RecordingApp* late = MakeApp(Utility::Bank, "Late");
    host.runner.Frame();
    EXPECT_FALSE(WindowShown());
    EXPECT_TRUE(log.empty());
    // The late screen fills the content panel exactly and waits hidden.
    host::RectTransform* rt = late->RootUI;
    EXPECT_EQ(rt->parent(), content->transform());
    EXPECT_EQ(rt->rect().width, content->transform()->rect().width);
    EXPECT_EQ(rt->rect().height, content->transform()->rect().height);
    EXPECT_FALSE(rt->gameObject()->activeSelf());
}

}  // namespace
