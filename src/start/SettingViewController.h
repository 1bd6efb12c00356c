#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"
#include "host/ui/Sprite.h"
#include "shell/SerializableDictionary.h"

namespace host {
class Image;
class Label;
class RectTransform;
}  // namespace host
class EndingPage;
class LookBackPage;
class ProfileInfoController;

// The settings app's screen: the title row with the active profile, the pages (profile, about,
// help, the two game logs) and the start-over confirmation window.
class SettingViewController : public host::Component {
public:
    // The picture for each profile colour.
    class SerializableDictColorSprite : public SerializableDictionary<host::Color, host::SpritePtr> {};

    // Set in the layout.
    ProfileInfoController* ProfileInfoControl = nullptr;
    host::RectTransform* ProfileInfoPage = nullptr;
    host::RectTransform* About = nullptr;
    host::RectTransform* Help = nullptr;
    host::RectTransform* Reading = nullptr;    // text size, pace, motion, contrast, read aloud
    host::RectTransform* Sound = nullptr;      // volume and mute
    host::RectTransform* Language = nullptr;   // the interface's language
    host::RectTransform* GameLogGE = nullptr;  // the game log of a good ending
    host::RectTransform* GameLogBE = nullptr;  // and of a bad one
    EndingPage* GoodEndingFacts = nullptr;     // the facts card on each of them
    EndingPage* BadEndingFacts = nullptr;
    host::RectTransform* LookBack = nullptr;  // the choices made so far
    LookBackPage* LookBackFacts = nullptr;
    host::RectTransform* ProfileSwitchPage = nullptr;
    host::Label* CancelCaption = nullptr;          // the start-over window's way out
    host::RectTransform* GameLogButton = nullptr;  // hidden until the game has ended
    host::Label* ProfileName = nullptr;
    host::Image* Icon = nullptr;
    SerializableDictColorSprite IconHashmap;

    // Open the game log at the next opening of the app.
    bool NeedToOpenGameLog = false;
    bool goodEnding() const { return m_goodEnding; }
    // Either ending page is up.
    bool EndingShown() const;

    void OnInit();
    void GameEnd(bool goodEnding);
    void OnShowBeforeTransition();
    // "Profile", "About", "Help", "Reading", "Sound", "Language", "GameLog", "LookBack" or "Switch"; anything
    // else only plays the
    // sound. The game log shows the ended life's facts, and once it is read its banner leaves the phone.
    void OpenPage(const std::string& param);
    void CloseSwitchWindow();
    void HideAllPages();
    // Back to the start page; the current game's files stay until a new profile is confirmed.
    void StartNewProfile();

private:
    bool m_goodEnding = false;
};
