#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "host/render/HeadlessBackend.h"
#include "story/AppCallback.h"
#include "story/AppExecution.h"

namespace host {
class Image;
class Object;
}  // namespace host
class TextAppController;
class TextProgression;
class TextVisualizer;
class TextViewController;
class NotificationController;
class ViewController;

// The messenger's real scene inside a small phone: the app window, the banner stack, the sound
// player and the two story dispatchers. Tests put history rows into the working database, Boot,
// then deliver text nodes and tap the screen as a player would.
class TextAppFixture : public testing::Test {
protected:
    using Lines = std::vector<std::string>;
    using Node = std::shared_ptr<TextMsgObj>;

    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    // Runs the layout pass every frame, as a window would, and draws on request.
    host::HeadlessBackend backend{0.5f};
    std::vector<std::string> sounds;  // clip names in the order played
    std::vector<std::string> ran;     // callbacks taken, as "<from>-><to>" ("end" without a node)
    std::vector<std::string> opened;  // addresses handed to the browser

    ViewController* vc = nullptr;
    NotificationController* banners = nullptr;

    void SetUp() override;
    void TearDown() override;
    // Builds the scene and runs its first frame: the app registers, moves into the window and
    // reads its history.
    void Boot();

    TextAppController* App() const;
    TextViewController* Pages() const;
    TextProgression* Player() const;
    TextVisualizer* View() const;

    void History(int id, int situation, bool player, const std::string& speaker, const std::string& content);
    Node Texts(const std::string& speaker, const Lines& lines, bool player = false,
               const std::string& id = "");
    // A follow-up of `from` leading to `to` (none: the path ends); it records itself in `ran`.
    Node Then(const Node& from, const Node& to);
    void Deliver(const Node& node);

    void OpenApp();
    void CloseApp();
    // Taps the contact's row and lets the conversation page slide fully in.
    void OpenContact(const std::string& name);
    void TapRow(const std::string& name);
    void Back();
    void Tap(host::Object* object);
    void Tap(const std::string& pathUnderScreen);
    void RunFor(double seconds);
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30);
    double Now() const;

    // Bubbles of the open conversation, "> " for the player's and "< " for the contact's.
    Lines Bubbles() const;
    // Contact rows in screen order: "* Name | preview" (the star for a pending contact).
    Lines Rows() const;
    // TextHistory as "SitID IsPlayer Speaker: Content", oldest first.
    Lines Written();
    // The text banners on screen as "identifier: message".
    Lines TextBanners() const;
    host::Image* Indicator() const;
    float IndicatorAlpha() const;
    float PanelHeight() const;
    std::string ChoiceLabel(int i) const;
    int Count(const std::string& sound) const;
    host::Object* ScreenObject(const std::string& pathUnderScreen) const;
    // Draws the frame; written to $KEELSTONE_SHOTS/<name> when that is set.
    void Shot(const std::string& name);
    // The colour drawn at a canvas point given from the top-left, as in the art.
    host::Color Pixel(float x, float yFromTop);
};
