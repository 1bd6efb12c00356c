#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "shell/Utility.h"

namespace host {
class Label;
class Object;
}  // namespace host
class AppCallback;
class AppController;
class AppExecution;
class NotificationController;
class NotificationView;
class ViewController;

namespace testing_support {

// One app's real scene inside a small phone: the app window as the home page builds it (its
// content area is 1080 × 1864), the banner stack, the sound table and the two story dispatchers,
// but no home screen. Tests put history rows into the working database, Boot, then deliver nodes
// and tap the screen as a player would.
class PhoneFixture : public testing::Test {
protected:
    using Lines = std::vector<std::string>;
    // Over the top of the screen, as on the phone, or beside it, where banners that pile up in a
    // long test take none of the taps meant for the app.
    enum class BannerStack { OverTheScreen, BesideTheScreen };

    explicit PhoneFixture(Utility::App app) : m_app(app) {}

    HostFixture host;
    FixtureDb db = FixtureDb::Working();
    Lines sounds;  // clip names in the order played
    Lines ran;     // what the Recorder callbacks wrote, in order

    ViewController* vc = nullptr;
    NotificationController* banners = nullptr;

    void SetUp() override { BuildPhone(BannerStack::OverTheScreen); }
    void TearDown() override;
    void BuildPhone(BannerStack where);

    // Builds the app's scene and runs its first frame: the app registers, moves into the window and
    // reads its history.
    void Boot(void (*registerScene)());
    AppController* Controller() const;

    void OpenApp();
    void CloseApp();
    void Tap(host::Object* object);
    void Tap(const std::string& pathUnderScreen);
    host::Object* ScreenObject(const std::string& pathUnderScreen) const;
    void RunFor(double seconds);
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30);

    // A follow-up leading to `next` (none: the path ends) that appends `entry` to `log` when taken.
    std::shared_ptr<AppCallback> Recorder(std::shared_ptr<AppExecution> next, const std::string& entry,
                                          Lines& log);
    // The app's banners on screen, and their identifiers.
    std::vector<NotificationView*> Banners() const;
    Lines BannerIds() const;
    // A label's text, "<none>" without a label.
    static std::string TextOf(const host::Label* label);

private:
    Utility::App m_app;
};

}  // namespace testing_support
