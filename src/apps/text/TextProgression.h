#pragma once
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Ref.h"
#include "host/Routine.h"

namespace host {
class Button;
class Label;
class Object;
class RectTransform;
}  // namespace host
class TextMessageController;
class TextMsgObjManager;
class TextVisualizer;

// One writer's typing speed. `character` is a contact name exactly as nodes carry it, or "Player".
struct TextingProfile {
    std::string character;
    float typingWPM = 0;  // words per minute; 0 means not set
};

// The conversation player: while one contact's conversation is open it plays that contact's
// pending node message by message — a pause, the typing indicator, the bubble sliding in — and
// then continues, ends the step, or offers the two reply buttons.
class TextProgression : public host::Component {
public:
    // Set in the layout.
    host::Prefab sentText, receivedText;          // bubble templates of the player and of a contact
    host::RectTransform* typingBubble = nullptr;  // the typing indicator, a child of the list
    float typingBubbleAppearTime = 0.25f;         // the indicator's fade in, and again its fade out
    float bubbleDisappearTime = 1.1f;             // pause between two messages of one node
    float screenTravelTime = 8.f;                 // seconds a bubble would take to cross the screen
    std::vector<TextingProfile> textingProfiles;
    host::Label* headText = nullptr;
    host::Label* choiceText1 = nullptr;
    host::Label* choiceText2 = nullptr;
    host::Button* choiceButton1 = nullptr;
    host::Button* choiceButton2 = nullptr;
    ::TextVisualizer* textVisualizer = nullptr;

    // Run-time state.
    std::string CurrentSpeaker;
    bool IsShow = false;
    float nextTextLoc = 0;  // where the next bubble goes: 0 at the list's top, negative below
    host::Vec2 endLoc;
    float moveSpeed = 0;                            // units per second; set by the view
    float typingTimePlayer = 0, typingTimeNPC = 0;  // seconds per character
    host::Ref<host::Object> bubble;                 // the bubble being animated, if any
    bool firstTextDisplayed = false;
    bool justMadeChoice = false;
    bool needDecisionMaking = false;  // one flag for the whole messenger, not per contact
    host::RoutineHandle showText;

    // The app's conversation queue; null while the app is not there.
    ::TextMsgObjManager* FindQueue() const;
    // The same where the view cannot go on without it: its absence raises std::logic_error.
    ::TextMsgObjManager& Queue() const;

    void OnShow();
    void OnHide();
    void StartToShowText();
    void StopShowTexting();
    void AdvanceTexts();
    void ShowButtons();
    void HideButtons();
    void ProcessChoice(int i);
    float GetTypingSpeed(const std::string& sender) const;
    static void SetBubbleOpacity(host::Object* bubble, host::Color bubbleColor, host::Color textColor,
                                 float opacity);
    void SetCurrentSpeaker(const std::string& speaker) { CurrentSpeaker = speaker; }
    const std::string& GetCurrSpeaker() const { return CurrentSpeaker; }

    // Plays the open contact's pending messages, one bubble after another, until stopped.
    host::Routine ShowText();

protected:
    void Start() override;

private:
    // How the bubble being shown looks once sized: its controller and its own colours.
    struct BubbleLook {
        TextMessageController* controller = nullptr;
        host::Color body, text;
    };

    // Until the open contact has a message to show, its window is open and no choice is pending.
    host::Routine WaitForMessage(std::string& message);
    // One line: its bubble made and sized, typed and slid in when it animates, then placed and
    // written down. `placed` stays false when the bubble went away while it was being sized.
    host::Routine ShowBubble(const std::string& message, bool isPlayerTalking, bool wasOpened,
                             BubbleLook& look, bool& placed);
    // The typing indicator on the writer's side: in, a pause as long as typing the line takes, out.
    host::Routine ShowTyping(const std::string& message, bool isPlayerTalking, float indent, float pace);
    // The indicator's fade from `from` to `to` (alpha 0 to 1), sliding `reach` outwards as it shows.
    host::Routine FadeTypingBubble(float from, float to, float reach, float seconds);
    // The bubble slides in diagonally from where it was sized and fades in.
    host::Routine SlideIn(const BubbleLook& look, bool isPlayerTalking, host::Vec2 startLoc, float indent);

    static void HideUntilSized(host::Object* bubble);
    void PushBanner(const std::string& message) const;
    void HideBanner() const;
    void SetTypingBubble(float x, float alpha) const;
    std::string m_typingTimeFor;  // whose speed typingTimeNPC holds
};

// Marks the object that holds the choice buttons; it has no behaviour of its own.
class ChoiceMaker : public host::Component {};
