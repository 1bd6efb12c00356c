/*
 * Plays the open contact's queued messages as animated bubbles. OnShow rebuilds the history view
 * and starts ShowText, which waits for a message, shows it, advances the queue and, after a node's
 * last message, calls AdvanceTexts to run the follow-up or offer the replies. A reply arrives in
 * ProcessChoice, which clears needDecisionMaking, the flag that holds the routine in
 * WaitForMessage. The routines share bubble, endLoc and nextTextLoc, so only one ShowText run may
 * be alive; StartToShowText stops the old one first.
 */
#include "apps/text/TextProgression.h"

#include "apps/text/TextAppController.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextSound.h"
#include "apps/text/TextVisualizer.h"
#include "database/ChoiceRecord.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/Utf8.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/MessageFrom_0.h"
#include "shell/ReadAloud.h"
#include "shell/Reading.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "shell/Transcript.h"
#include "shell/Utility.h"
#include "story/AppCallbackModule.h"

using AudioManaging::AudioEnum;

namespace {

double Now() { return host::Time::time; }

// The label every bubble carries as its last child.
host::Label* MessageLabel(host::Object* bubble) {
    if (!bubble || bubble->childCount() == 0) return nullptr;
    return bubble->GetChild(bubble->childCount() - 1)->GetComponent<host::Label>();
}

}  // namespace

TextMsgObjManager* TextProgression::FindQueue() const {
    const TextAppController* app = host::Find<TextAppController>();
    return app ? app->TextMsgObjManager : nullptr;
}

TextMsgObjManager& TextProgression::Queue() const {
    ::TextMsgObjManager* queue = host::Require<TextAppController>().TextMsgObjManager;
    if (!queue) throw std::logic_error("TextAppController has no TextMsgObjManager");
    return *queue;
}

void TextProgression::Start() {
    typingTimePlayer = GetTypingSpeed("Player");
    if (textVisualizer && typingBubble) textVisualizer->SetUpTypingBubble(typingBubble);
}

// Returns seconds per character. If a name is listed twice, the last profile wins, even when its
// speed is 0. At 120 words per minute the result is 60 / (120 * 5.5) = 0.091, so a line of 22
// characters takes about 2 seconds.
float TextProgression::GetTypingSpeed(const std::string& sender) const {
    float wpm = 0;
    for (const TextingProfile& profile : textingProfiles)
        if (profile.character == sender) wpm = profile.typingWPM;
    if (wpm <= 0) {
        host::Log::Info("ERROR: No typing speed set for " + sender);
        // A contact without a speed borrows the player's. The name test ends the recursion, since
        // "Player" itself falls through to 120.
        if (sender != "Player") return GetTypingSpeed("Player");
        wpm = 120;
    }
    // A word counts as 5.5 characters.
    return 60.f / (wpm * 5.5f);
}

// CurrentSpeaker has to be set before this runs, because the request, the heading, the history and
// the queue lookups all go by it. The old bubbles are cleared before the history is filled in.
void TextProgression::OnShow() {
    IsShow = true;
    host::Require<TextAppController>().RequestMessagesBySenders({CurrentSpeaker});
    if (headText) headText->SetText(Utility::ParseName(CurrentSpeaker));
    textVisualizer->ClearAllBubbles();
    textVisualizer->Init();
    textVisualizer->UpdateHistoryMessagesView(CurrentSpeaker);

    // A node that waits for the player's choice offers it again.
    std::string current, last;
    // No current message but still a last one means the node is pending with all its messages
    // shown.
    if (!Queue().TryGetCurrentMsg(CurrentSpeaker, current) &&
        Queue().TryGetLastMessage(CurrentSpeaker, last)) {
        textVisualizer->StartRoutine(textVisualizer->CollapsePanel(false));
        // The buttons wait until the panel has had its time to open.
        Invoke([this] { ShowButtons(); }, textVisualizer->panelCollapseTime);
    }
    StartToShowText();
    Utility::SetScroll(textVisualizer->scroll, 0);
}

void TextProgression::OnHide() {
    IsShow = false;
    StopShowTexting();
}

void TextProgression::StartToShowText() {
    if (showText) StopRoutine(showText);
    showText = StartRoutine(ShowText());
}

void TextProgression::StopShowTexting() {
    if (showText) StopRoutine(showText);
    showText = {};
    // Only a bubble still being animated is held here, as ShowBubble lets go of it once placed.
    // Its message has not been advanced past, so the next run shows it again from the start.
    if (host::Object* b = bubble.Get()) textVisualizer->RemoveBubble(b);
    bubble = nullptr;
    // An indicator cut off mid-fade must not linger into the next conversation.
    if (typingBubble)
        if (auto* img = typingBubble->gameObject()->GetComponent<host::Image>())
            img->SetColor(img->color().WithAlpha(0));
}

void TextProgression::ShowButtons() {
    if (choiceButton1) choiceButton1->SetInteractable(true);
    if (choiceButton2) choiceButton2->SetInteractable(true);
    std::vector<std::string> labels;
    std::vector<AppCallbackPtr> callbacks;
    // This can run after a delay, when the app may be gone, so it uses the lookup that returns
    // null instead of the one that throws.
    auto* queue = FindQueue();
    if (!queue || !queue->TryGetCallback(CurrentSpeaker, labels, callbacks) || labels.empty()) return;
    if (choiceText1) choiceText1->SetText(labels[0]);
    if (labels.size() >= 2 && choiceText2) choiceText2->SetText(labels[1]);
}

void TextProgression::HideButtons() {
    if (choiceButton1) choiceButton1->SetInteractable(false);
    if (choiceButton2) choiceButton2->SetInteractable(false);
}

// Called when a node's messages have run out. The number of callbacks decides what follows: two
// become a choice for the player, while a single one is executed at once.
void TextProgression::AdvanceTexts() {
    std::vector<std::string> labels;
    std::vector<AppCallbackPtr> callbacks;
    AppCallbackModule* callbackModule = host::Find<AppCallbackModule>();
    if (!callbackModule || !Queue().TryGetCallback(CurrentSpeaker, labels, callbacks)) return;
    if (callbacks.size() == 2) {
        textVisualizer->StartRoutine(textVisualizer->CollapsePanel(false));
        Invoke([this] { ShowButtons(); }, textVisualizer->panelCollapseTime);
        // Keeps WaitForMessage from starting another message until ProcessChoice clears it.
        needDecisionMaking = true;
    } else if (callbacks.size() == 1) {
        const AppCallbackPtr callback = callbacks[0];
        justMadeChoice = false;
        // The node's history lines and its callback's changes are one step.
        DataBank::StoryStep step;
        // The node is finished before its callback runs. Nodes are found by contact name, so if
        // the callback queued a new one for the same contact, finishing afterwards would hit that
        // new node.
        Queue().OnFinish(CurrentSpeaker);
        const bool goesOn = callbackModule->Execute(callback) != nullptr;
        step.Commit();
        // A null result means nothing follows, so the contact's banner is taken down; otherwise it
        // stays up.
        if (!goesOn) HideBanner();
    } else if (callbacks.empty()) {
        justMadeChoice = false;
        HideBanner();
        Queue().OnFinish(CurrentSpeaker);
    }
    // More than two follow-ups cannot be offered; the node stays pending.
}

// The index picks both the callback and its label. When it is out of range, or the contact has no
// pending callbacks, nothing is recorded or executed, but the choice flag is still cleared and the
// panel closed.
void TextProgression::ProcessChoice(int i) {
    std::vector<std::string> labels;
    std::vector<AppCallbackPtr> callbacks;
    AppCallbackModule* callbackModule = host::Find<AppCallbackModule>();
    if (callbackModule && Queue().TryGetCallback(CurrentSpeaker, labels, callbacks) && i >= 0 &&
        size_t(i) < callbacks.size()) {
        const AppCallbackPtr chosen = callbacks[size_t(i)];
        Transcript::Write(
            "choice",
            {{"app", "Text"}, {"index", i}, {"label", size_t(i) < labels.size() ? labels[size_t(i)] : ""}});
        if (choiceText1) choiceText1->SetText("");
        if (choiceText2) choiceText2->SetText("");
        HideButtons();
        // Bubbles shown from here on skip the typing indicator, though they still slide in, until
        // AdvanceTexts finishes a node and resets the flag.
        justMadeChoice = true;
        DataBank::StoryStep step;
        // The record takes its IDs from the pending node, so it is written before OnFinish.
        // Record, history and the callback's changes are committed as one step.
        for (const auto& [speaker, pending] : Queue().TextMsgObjList)
            if (speaker == CurrentSpeaker && pending.textMsgObj)
                DataBank::ChoiceRecord::Write(
                    "Text", pending.textMsgObj->Situation_Id, pending.textMsgObj->AppExe_Id,
                    chosen->AppExecution ? chosen->AppExecution->AppExe_Id : std::string(),
                    size_t(i) < labels.size() ? labels[size_t(i)] : "");
        Queue().OnFinish(CurrentSpeaker);
        callbackModule->Execute(chosen);
        step.Commit();
    }
    TextSound::Play(AudioEnum::Button_Default);
    needDecisionMaking = false;
    textVisualizer->StartRoutine(textVisualizer->CollapsePanel(true));
}

// Treats the last child as the label and the children before it as body images. The colours are
// passed in because only their alpha changes here, so a fade can call this every frame without
// losing them.
void TextProgression::SetBubbleOpacity(host::Object* bubble, host::Color bubbleColor, host::Color textColor,
                                       float opacity) {
    if (!bubble || bubble->childCount() == 0) return;
    const size_t last = bubble->childCount() - 1;
    for (size_t i = 0; i < last; ++i)
        if (auto* img = bubble->GetChild(i)->GetComponent<host::Image>())
            img->SetColor(bubbleColor.WithAlpha(opacity));
    if (auto* label = bubble->GetChild(last)->GetComponent<host::Label>())
        label->SetColor(textColor.WithAlpha(opacity));
}

// The first child's colour stands for the whole body, so all the body images end up with it.
void TextProgression::HideUntilSized(host::Object* bubble) {
    if (!bubble || bubble->childCount() == 0) return;
    host::Color body, text;
    if (auto* img = bubble->GetChild(0)->GetComponent<host::Image>()) body = img->color();
    if (host::Label* label = MessageLabel(bubble)) text = label->color();
    SetBubbleOpacity(bubble, body, text, 0);
}

void TextProgression::PushBanner(const std::string& message) const {
    NotificationController* notifications = host::Find<NotificationController>();
    if (!notifications) return;
    if (auto data = notifications->CreateDataInstance<MessageFrom_0_NotificationData>(Utility::Text)) {
        data->FromWho = CurrentSpeaker;
        data->Message = message;
        notifications->PushNotification(*data, CurrentSpeaker);
    }
}

void TextProgression::HideBanner() const {
    if (NotificationController* notifications = host::Find<NotificationController>())
        notifications->HideNotification(Utility::Text, CurrentSpeaker);
}

// The height comes from endLoc, so ShowBubble has to set that before the indicator is moved.
// Callers make sure typingBubble is not null.
void TextProgression::SetTypingBubble(float x, float alpha) const {
    typingBubble->SetAnchoredPosition({x, endLoc.y});
    if (auto* img = typingBubble->gameObject()->GetComponent<host::Image>())
        img->SetColor(host::Color::White().WithAlpha(alpha));
}

// The outer loop takes one node per round, the inner one a message per round. The first bubble
// after opening appears at once, since firstTextDisplayed and wasOpened are both false. With three
// pending messages, the second and third animate, and so does the first of the next node, because
// wasOpened then stays true for the rest of the run.
host::Routine TextProgression::ShowText() {
    bool wasOpened = false;  // a node finished during this run
    std::string thisMessage;
    bool isPlayerTalking = false;
    BubbleLook look;

    for (;;) {
        bool hasNextMessage = true;
        firstTextDisplayed = false;
        thisMessage.clear();
        co_await WaitForMessage(thisMessage);

        for (;;) {
            if (!hasNextMessage) {
                wasOpened = true;
                AdvanceTexts();
                co_await host::NextFrame();
                break;  // start again from the top
            }
            // If the node has vanished, the whole run ends, and nothing more plays until
            // StartToShowText starts a new one.
            if (!Queue().TryGetIsPlayerSpeaking(CurrentSpeaker, isPlayerTalking)) co_return;

            // An empty line gets no bubble, only the pause.
            if (!thisMessage.empty()) {
                bool placed = false;
                co_await ShowBubble(thisMessage, isPlayerTalking, wasOpened, look, placed);
                // The bubble went away before it was placed. Returning here leaves the queue's
                // index alone, so the message still counts as not shown.
                if (!placed) co_return;
            }

            // Next message; the contact's banner follows what was just shown.
            hasNextMessage = Queue().TryGetNextMsg(CurrentSpeaker, thisMessage);
            // Read aloud, a message is heard out before the next one starts.
            auto reading = [] { return ReadAloud::ReadingMessage(); };
            co_await host::WaitWhile(reading);
            if (hasNextMessage) {
                if (!isPlayerTalking && !thisMessage.empty()) PushBanner(thisMessage);
                // This pause comes only between messages of one node; after the last one the
                // routine goes straight on to AdvanceTexts.
                co_await host::Seconds(bubbleDisappearTime * Reading::PaceFactor());
            } else {
                std::string last;
                Queue().TryGetLastMessage(CurrentSpeaker, last);
                if (!isPlayerTalking && !last.empty()) PushBanner(last);
            }
        }
    }
}

// Checks once per frame and hands out the current message without advancing the queue, so a run
// stopped midway gets the same message again.
host::Routine TextProgression::WaitForMessage(std::string& message) {
    for (;;) {
        std::string current;
        if (!Queue().TryGetCurrentMsg(CurrentSpeaker, current)) {
            co_await host::NextFrame();
            continue;
        }
        const TextAppController* app = host::Find<TextAppController>();
        if (host::Find<AppCallbackModule>() && app && !app->IsShowBeforeTransition()) {
            co_await host::NextFrame();
            continue;
        }
        // The flag is not tied to a contact, so an unanswered choice holds back messages in
        // whichever conversation is open.
        if (needDecisionMaking) {
            co_await host::NextFrame();
            continue;
        }
        // Looked up again for each new contact, so every contact types at their own speed.
        if (typingTimeNPC == 0 || m_typingTimeFor != CurrentSpeaker) {
            typingTimeNPC = GetTypingSpeed(CurrentSpeaker);
            m_typingTimeFor = CurrentSpeaker;
        }
        message = current;
        co_return;
    }
}

// Waiting gives other code a chance to remove the bubble, so it is fetched again through the
// bubble reference after a wait instead of using the pointer from Instantiate. placed turns true
// only at the very end.
host::Routine TextProgression::ShowBubble(const std::string& message, bool isPlayerTalking, bool wasOpened,
                                          BubbleLook& look, bool& placed) {
    // Without a clock, or while it has no time to give, the bubble gets an empty time text.
    StoryClock* clock = host::Find<StoryClock>();
    const std::optional<int64_t> now = clock ? clock->Now() : std::nullopt;
    textVisualizer->MarkDay(now);
    host::Object* made = host::Instantiate(isPlayerTalking ? sentText : receivedText, gameObject());
    bubble = made;
    made->transform()->SetAnchoredPosition({0, nextTextLoc});
    textVisualizer->AddBubble(made, now ? StoryTime::TimeOfDay(*now) : std::string());
    if (host::Label* label = MessageLabel(made)) label->SetText(message);
    // Unsized for one frame: keep it out of sight (its own colours, no alpha) until it is
    // laid out. Only alpha is lost, and the fades set alpha anyway.
    HideUntilSized(made);
    co_await host::NextFrame();

    host::Object* b = bubble.Get();
    if (!b) co_return;
    look.controller = b->GetComponent<TextMessageController>();
    textVisualizer->SetTextBubbleAppearance(b, look.controller);
    const float indent = textVisualizer->indent;
    // The slide starts one indent to the side and one below the final place. With indent 36 and
    // nextTextLoc -200, the player's bubble starts at (36, -236) and a contact's at (-36, -236);
    // both end at (0, -200).
    b->transform()->SetAnchoredPosition({isPlayerTalking ? indent : -indent, nextTextLoc - indent});
    // Read after the appearance call, so that a colour set there is the one the bubble fades in
    // to.
    if (auto* firstImage = b->GetChild(0)->GetComponent<host::Image>()) look.body = firstImage->color();
    if (host::Label* label = MessageLabel(b)) look.text = label->color();
    SetBubbleOpacity(b, look.body, look.text, 0);
    const host::Vec2 startLoc = b->transform()->anchoredPosition();
    endLoc = {0, nextTextLoc};
    // Makes room for the typing indicator first; SlideIn scrolls again by the bubble's own height.
    textVisualizer->AdjustScrolling(endLoc, typingBubble ? typingBubble->rect().height : 0, true);

    const bool animate = firstTextDisplayed || wasOpened;
    // The player's reading pace scales typing and pauses; at "instant" nobody types.
    const float pace = Reading::PaceFactor();
    if (animate && !justMadeChoice && typingBubble && !Reading::Instant())
        co_await ShowTyping(message, isPlayerTalking, indent, pace);
    if (animate) co_await SlideIn(look, isPlayerTalking, startLoc, indent);

    // Place.
    firstTextDisplayed = true;
    // Sets the exact end state, which the slide's last frame falls short of and which a bubble
    // without animation has not reached at all.
    if (host::Object* done = bubble.Get()) {
        done->transform()->SetAnchoredPosition(endLoc);
        SetBubbleOpacity(done, look.body, look.text, 1);
    }
    // From now on the bubble belongs to the conversation, and StopShowTexting must not remove it.
    bubble = nullptr;
    // The next bubble goes below this one: with a height of 152 and a gap of 20, nextTextLoc moves
    // from 0 to -172.
    nextTextLoc -= look.controller->bubbleHeight + textVisualizer->vertSpace;
    Transcript::Write("message",
                      {{"speaker", CurrentSpeaker}, {"player", isPlayerTalking}, {"text", message}});
    ReadAloud::Message(isPlayerTalking ? "You" : CurrentSpeaker, message);
    placed = true;
}

// The player's indicator is mirrored by a scale of -1 and moves to the left, a contact's to the
// right. ShowBubble sets endLoc beforehand, and typingTimeNPC already holds this contact's speed
// from WaitForMessage.
host::Routine TextProgression::ShowTyping(const std::string& message, bool isPlayerTalking, float indent,
                                          float pace) {
    // Typing indicator, on the writer's side.
    if (!isPlayerTalking) ReadAloud::Typing(CurrentSpeaker);
    const float side = isPlayerTalking ? -1.f : 1.f;
    typingBubble->SetLocalScale({isPlayerTalking ? -1.f : 1.f, 1, 1});
    SetTypingBubble(endLoc.x, 0);
    co_await FadeTypingBubble(0, 1, side * indent, typingBubbleAppearTime * pace);
    const float perCharacter = isPlayerTalking ? typingTimePlayer : typingTimeNPC;
    // Uses the text's UTF-8 length, because size() would count bytes and make accented letters
    // take longer to type.
    co_await host::Seconds(float(host::Utf8::Length(message)) * perCharacter * pace);
    co_await FadeTypingBubble(1, 0, side * indent, typingBubbleAppearTime * pace);
}

// One value drives both alpha and position. Fading from 0 to 1 with a reach of 36, the indicator
// is halfway at alpha 0.5 and 18 units out.
host::Routine TextProgression::FadeTypingBubble(float from, float to, float reach, float seconds) {
    const double startTime = Now();
    const double endTime = Now() + seconds;
    while (Now() < endTime) {
        const float t = float((Now() - startTime) / (endTime - startTime));
        const float shown = from + (to - from) * t;
        SetTypingBubble(endLoc.x + reach * shown, shown);
        co_await host::NextFrame();
    }
    // Lands exactly on the end values, also when seconds is 0 and the loop never runs.
    SetTypingBubble(endLoc.x + reach * to, to);
}

// Needs look.controller already sized, as its height decides how far to scroll. The final position
// and full opacity are left to ShowBubble.
host::Routine TextProgression::SlideIn(const BubbleLook& look, bool isPlayerTalking, host::Vec2 startLoc,
                                       float indent) {
    // Slide in diagonally and fade in.
    textVisualizer->AdjustScrolling(endLoc, look.controller->bubbleHeight, true);
    TextSound::Play(isPlayerTalking ? AudioEnum::Text_Sent : AudioEnum::Text_Received);
    const double startTime = Now();
    // The path is the diagonal of a square with side indent, hence the square root of 2. An indent
    // of 36 gives 50.9 units, about 0.51 seconds at a speed of 100. With no speed the time is 0
    // and the loop, with its division, is skipped.
    float appearTime = moveSpeed > 0 ? indent * 1.41421f / moveSpeed : 0;
    // With reduced motion the bubble fades in where it stays.
    if (Reading::ReduceMotion()) startLoc = endLoc, appearTime = Reading::kFadeSeconds;
    while (Now() < startTime + appearTime) {
        const float t = float((Now() - startTime) / appearTime);
        // The bubble may be removed during the slide; the remaining time then runs out without
        // touching it.
        if (host::Object* moving = bubble.Get()) {
            moving->transform()->SetAnchoredPosition(startLoc * (1 - t) + endLoc * t);
            SetBubbleOpacity(moving, look.body, look.text, t);
        }
        co_await host::NextFrame();
    }
}
