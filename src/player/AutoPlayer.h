#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Ref.h"
#include "shell/Utility.h"

namespace host {
class Object;
}
class AppController;

// A built-in player for play-testing and demos. It plays through the real interface only: it
// reads the screen (which banner is on top, which contact is bold, whether reply buttons are
// up) and taps what a person would tap. It never calls story code, so a run with it exercises
// the same paths as a run with a finger.
class AutoPlayer : public host::SingleInstance<AutoPlayer> {
public:
    // How it picks between two replies.
    enum class ReplyPolicy { None, First, Second, Random };
    // What it does on the start page.
    enum class StartChoice { None, NewGame, Continue };

    // Set before its first frame. With ReplyPolicy::None it only drives the start page.
    ReplyPolicy policy = ReplyPolicy::None;
    StartChoice start = StartChoice::None;
    int profileId = 0;  // for StartChoice::NewGame
    // For StartChoice::NewGame: the life is this story pack's, not a shipped one.
    std::string storyPack;
    uint32_t seed = 0;  // for ReplyPolicy::Random
    // Plays with the keyboard alone: Tab and the arrows to move the focus, Enter to tap,
    // Escape to go back. What it means to press is the same as with a finger.
    bool byKeys = false;

    // "first", "second", "random"; nothing for anything else.
    static std::optional<ReplyPolicy> ParsePolicy(const std::string& name);

    // The GameEnd banner was tapped and the end-of-game screen is up.
    bool Finished() const { return m_finished; }
    // Why it cannot go on (a profile that is not on the start page); empty while all is well.
    const std::string& Failure() const { return m_failure; }

    // The GameEnd banner is on screen at its full size.
    static bool EndingBannerShown();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Each returns true when it tapped something.
    bool ActOnStartPage();
    bool ActOnPhone();
    bool ActOnHome();
    bool ActInApp(AppController& app);
    bool ActInText();
    bool ActInMail();

    bool TapOnce(host::Object* object);       // taps an object it has not tapped before
    bool Tap(host::Object* object);           // taps it if a finger could reach it now
    bool PressByKeys(host::Object* reached);  // what a tap would reach, by keys
    bool CloseWindow();
    bool HasSomethingNew(Utility::App app) const;
    int PickReply();
    int DrawReply();

    std::mt19937 m_random;
    bool m_seeded = false;
    double m_readyAt = 0;       // game time from which it may tap again
    uint64_t m_readyFrame = 0;  // and the frame
    bool m_finished = false;
    std::string m_failure;
    // The GameEnd banner was tapped at this game time.
    std::optional<double> m_gameEndTappedAt;
    // Which app the window showed when last looked at, since when, and when something last
    // happened in the story (from the transcript); a window that sits still too long is closed.
    Utility::App m_openApp = Utility::COUNT;
    double m_openedAt = 0;
    uint64_t m_openedFrame = 0;
    double m_lastEventAt = 0;
    uint64_t m_lastEventFrame = 0;
    int m_sink = 0;
    std::vector<host::Ref<host::Object>> m_tapped;  // banners already tried once
    bool m_moved = false;                           // the last act only moved the keyboard focus
    // A reply picked while the focus is on its way to it: the same one is tapped when it gets there.
    std::optional<int> m_pendingPick;
    int m_repliesHeard = 0;  // read aloud: replies whose focus was heard before choosing
};
