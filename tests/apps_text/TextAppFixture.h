#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhoneFixture.h"
#include "Screen.h"
#include "story/AppExecution.h"

namespace host {
class Image;
class Object;
}  // namespace host
class TextAppController;
class TextProgression;
class TextVisualizer;
class TextViewController;

// The messenger's real scene inside the small phone, drawn. Tests put history rows into the
// working database, Boot, then deliver text nodes and tap the screen as a player would.
class TextAppFixture : public testing_support::PhoneFixture {
protected:
    using Node = std::shared_ptr<TextMsgObj>;

    TextAppFixture() : PhoneFixture(Utility::Text) {}

    testing_support::Screen screen;
    std::vector<std::string> opened;  // addresses handed to the browser

    void SetUp() override;
    void TearDown() override;
    void Boot();

    TextAppController* App() const;
    TextViewController* Pages() const;
    TextProgression* Player() const;
    TextVisualizer* View() const;

    void History(int id, int situation, bool player, const std::string& speaker, const std::string& content);
    Node Texts(const std::string& speaker, const Lines& lines, bool player = false,
               const std::string& id = "");
    // A follow-up of `from` leading to `to` (none: the path ends); it records itself in `ran` as
    // "<from>-><to>" ("end" without a node).
    Node Then(const Node& from, const Node& to);
    void Deliver(const Node& node);

    // Taps the contact's row and lets the conversation page slide fully in.
    void OpenContact(const std::string& name);
    void TapRow(const std::string& name);
    void Back();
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
};
