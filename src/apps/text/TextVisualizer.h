#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Routine.h"

namespace host {
class Object;
class RectTransform;
class ScrollRect;
}  // namespace host
class TextMessageController;
class TextProgression;

// The message list of the conversation page (the scroll view's content): lays bubbles out from
// the top down, grows the content as they arrive, keeps the newest in view, redraws a whole
// conversation at once and opens and closes the choice panel.
class TextVisualizer : public host::Component {
public:
    float screenWidth = 0, screenHeight = 0;  // the parent's rectangle
    host::RectTransform* panel = nullptr;     // the choice panel: 0 high when closed
    host::RectTransform* header = nullptr;    // only reported in the diagnostics
    host::RectTransform* Header = nullptr;    // the title bar; the first bubble goes below it
    host::ScrollRect* scroll = nullptr;
    float vertSpace = 0;                      // from the first bubble ever sized
    float indent = 0;                         // from the first bubble ever sized (its edge space)
    float typingBubbleSizeConstant = 11.25f;  // screen width ÷ the typing indicator's height
    float panelCollapseTime = 0.3f;
    float defaultPanelSize = 0;  // the open panel's height; measured by ResizeChoiceButtons
    // A day's heading between bubbles of different story days; its root carries the Label.
    host::Prefab dayDivider;
    float dayDividerHeight = 0;

    // One message of the open conversation. Near the view it has its bubble; far from it only
    // what rebuilds that bubble the same: its words, its side, its place and height.
    struct Bubble {
        host::Object* object = nullptr;  // null while far from the view
        std::string text;                // kept while `object` is null
        std::string time;                // its story time's words, or empty
        bool fromPlayer = false;
        float height = 0;
        host::Vec2 place;  // anchored position in the list
    };
    std::vector<Bubble> BubbleList;
    host::RoutineHandle PageScrollingRoutine;

    ::TextProgression* textProgression() const;

    void Init();
    void SetUpTypingBubble(host::RectTransform* typingBubble);
    void SetTextBubbleAppearance(host::Object* bubble, TextMessageController* bubbleController);
    void AdjustScrolling(host::Vec2 endLoc, float height, bool inertia);
    void SetPanelDown();
    host::Routine CollapsePanel(bool collapsing);
    void UpdateHistoryMessagesView(const std::string& sender);
    void AddBubble(host::Object* bubble, const std::string& time = {});
    // Puts the story time's words on a bubble (none: nothing to show).
    static void SetBubbleTime(host::Object* bubble, const std::string& time);
    void RemoveBubble(host::Object* bubble);
    void ClearAllBubbles();
    // Before the next bubble, sent at story time `at` (none: a row without a time): a heading
    // when it falls on another day than the bubble before, the thread's first day included.
    void MarkDay(std::optional<int64_t> at);
    const std::vector<host::Object*>& dayDividers() const { return m_dividers; }

protected:
    void Start() override;
    // Bubbles far from the view are taken down, so a long conversation costs a frame and the
    // heap what is near the view; their messages keep text, size and place and are built
    // again as the view nears.
    void Update() override;

private:
    host::Routine scrollToBottom();
    void ReadScreenSize();
    void DrawAtOnce(const std::string& message, bool fromPlayer, const std::string& time);
    // The last child when it is a bubble still in use; null otherwise.
    TextMessageController* LastBubble() const;
    // Counts no further than `enough`: a long history is drawn one bubble at a time.
    int LiveChildCount(int enough) const;
    void ShowOnlyNearTheView();
    // `now` for a bubble no frame has seen yet: it goes at once instead of at the frame's end.
    void TakeDown(Bubble& bubble, bool now);
    void BuildAgain(Bubble& bubble);

    // What the bubbles were last switched for: the list's place on the canvas and its length.
    float m_shownFor = 0;
    size_t m_shownCount = 0;
    float m_shownView = 0;
    std::optional<int64_t> m_lastAt;  // the story time of the bubble before
    std::vector<host::Object*> m_dividers;
};

// Placeholders the conversation page's layout carries; they hold nothing.
class BubbleManager : public host::Component {
public:
    struct VirtualBubble {};
};
