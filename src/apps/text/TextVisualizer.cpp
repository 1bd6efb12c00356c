/*
 * Lays out one conversation as a column of bubbles and day headings, and keeps built only the
 * bubbles near the view. The column grows downward from TextProgression's nextTextLoc: Init sets
 * it below the title bar, and each drawn bubble or heading lowers it by its own height and a gap.
 * endLoc holds the newest bubble's place, from which AdjustScrolling works out the content's
 * height. To switch conversations, ClearAllBubbles and Init must run before
 * UpdateHistoryMessagesView, which adds to whatever list and place it finds. Afterwards Update
 * takes bubbles down and rebuilds them from their BubbleList entries.
 */
#include "apps/text/TextVisualizer.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "apps/text/BubbleTime.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "database/StoryCalendar.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "shell/Utility.h"

namespace {

std::string Number(float value) {
    // The shortest form that reads back as the same float takes some fifteen characters at most,
    // so 32 bytes are enough. to_chars writes no terminator, hence the string is cut at ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const std::string kRule(62, '-');

// The newest bubbles stay built whatever the view: the conversation goes on at the bottom.
constexpr size_t kNewestKept = 3;

}  // namespace

TextProgression* TextVisualizer::textProgression() const { return GetComponent<TextProgression>(); }

void TextVisualizer::Start() {
    ReadScreenSize();
    // The speed that crosses the full height in the given time: 1920 high in 2 s gives 960 a
    // second. The check on the time keeps out a division by zero.
    if (TextProgression* tp = textProgression(); tp && tp->screenTravelTime > 0)
        tp->moveSpeed = screenHeight / tp->screenTravelTime;
}

void TextVisualizer::Update() { ShowOnlyNearTheView(); }

void TextVisualizer::ShowOnlyNearTheView() {
    if (!scroll || BubbleList.empty()) return;
    const host::Rect view = scroll->transform()->worldRect();
    const float origin = transform()->TransformPoint({0, 0}).y;
    // While the list's place, its length and the view's height are as they were at the last pass,
    // the walk over the whole conversation is skipped.
    if (origin == m_shownFor && BubbleList.size() == m_shownCount && view.height == m_shownView) return;
    m_shownFor = origin, m_shownCount = BubbleList.size(), m_shownView = view.height;
    // A whole view's height of margin on each side: a scroll never moves a bubble from off to
    // on screen between two frames, so a bubble taken down is never missed in a drawn frame.
    const float top = view.yMax() + view.height, bottom = view.y - view.height;
    // A message without its bubble stands where its anchor, the list's top edge, puts it.
    const float listTop = transform()->TransformPoint({0, transform()->rect().yMax()}).y;
    // Saved places are in the list's own units and run negative downward, while the view is
    // measured on the canvas. With the list's top at 1000 and a scale of 0.5, a place of -600 lies
    // at 700.
    const float scale = transform()->lossyScale().y;
    for (size_t i = 0; i < BubbleList.size(); ++i) {
        Bubble& bubble = BubbleList[i];
        if (bubble.object && bubble.object->isDestroyed()) continue;
        // Of ten bubbles, indexes 7, 8 and 9 pass. The sum stands on the left because size() - 3
        // would wrap round to a huge number in a list of fewer than three.
        bool near = i + kNewestKept >= BubbleList.size();
        if (!near) {
            float y = 0, height = bubble.height;
            if (bubble.object) {
                const auto* controller = bubble.object->GetComponent<TextMessageController>();
                height = controller ? controller->bubbleHeight : 0;
                y = bubble.object->transform()->TransformPoint({0, 0}).y;
            } else {
                y = listTop + scale * bubble.place.y;
            }
            // The bubble's height is allowed for on both sides, so the test holds whether its
            // pivot is at its top or its bottom. For a view from 0 to 800 the margins reach from
            // -800 to 1600, and a bubble 100 high counts as near from -900 to 1700.
            near = y + height >= bottom && y - height <= top;
        }
        if (near && !bubble.object)
            BuildAgain(bubble);
        else if (!near && bubble.object)
            TakeDown(bubble, false);
    }
}

void TextVisualizer::TakeDown(Bubble& bubble, bool now) {
    host::Object* object = bubble.object;
    const auto* controller = object->GetComponent<TextMessageController>();
    if (!controller || !controller->messageText) return;  // not sized yet: nothing to rebuild it from
    // Everything BuildAgain needs is read off the living object first. The entry then lets go of
    // the pointer before the object is destroyed, so a null object is what marks a message as
    // taken down.
    bubble.text = controller->messageText->text();
    bubble.fromPlayer = controller->fromPlayer;
    bubble.height = controller->bubbleHeight;
    bubble.place = object->transform()->anchoredPosition();
    bubble.object = nullptr;
    now ? host::DestroyImmediate(object) : host::Destroy(object);
}

// As a conversation's history is drawn: the same template, words and sizing, where it stood.
void TextVisualizer::BuildAgain(Bubble& bubble) {
    TextProgression* tp = textProgression();
    host::Object* object =
        host::Instantiate(bubble.fromPlayer ? tp->sentText : tp->receivedText, gameObject());
    // The template's last child carries the words, as in DrawAtOnce. They must be in place before
    // the bubble is sized.
    if (object->childCount() > 0)
        if (auto* label = object->GetChild(object->childCount() - 1)->GetComponent<host::Label>())
            label->SetText(std::move(bubble.text));
    // A moved-from string may hold anything, and without a label nothing was moved at all; this
    // empties it in both cases.
    bubble.text = {};
    SetBubbleTime(object, bubble.time);
    SetTextBubbleAppearance(object, object->GetComponent<TextMessageController>());
    // The saved place is used and nextTextLoc and endLoc stay as they are, so rebuilding an old
    // bubble shifts neither its neighbours nor the spot for the next message.
    object->transform()->SetAnchoredPosition(bubble.place);
    bubble.object = object;
}

void TextVisualizer::ReadScreenSize() {
    if (host::RectTransform* parent = transform()->parent()) {
        const host::Rect r = parent->rect();
        screenWidth = r.width;
        screenHeight = r.height;
    }
}

void TextVisualizer::Init() {
    TextProgression* tp = textProgression();
    // With a title bar 100 high the first bubble goes to -120, 20 below the bar. Bubbles already
    // in the list are not touched here; ClearAllBubbles removes those.
    tp->nextTextLoc = -1.2f * (Header ? Header->rect().height : 0);
    tp->endLoc = {0, tp->nextTextLoc};
    // An empty conversation must not keep the previous one's scroll length.
    if (scroll) transform()->SetHeight(scroll->transform()->rect().height);
    Utility::SetScroll(scroll, 0);
    SetPanelDown();
    tp->HideButtons();
}

// Sets the height from the screen width and keeps the layout's proportions. A width of 1080 gives
// 1080 / 11.25 = 96, and an indicator laid out as 200 by 80 has ratio 0.4 and becomes 240 wide. A
// layout without width or height gives a square. The ratio is taken before the first resize, which
// would change it.
void TextVisualizer::SetUpTypingBubble(host::RectTransform* typingBubble) {
    const host::Rect configured = typingBubble->rect();
    const float ratio = configured.width > 0 ? configured.height / configured.width : 1;
    if (screenWidth == 0) ReadScreenSize();
    const float height = screenWidth / typingBubbleSizeConstant;
    typingBubble->SetHeight(height);
    typingBubble->SetWidth(ratio > 0 ? height / ratio : height);
}

void TextVisualizer::SetTextBubbleAppearance(host::Object* bubble, TextMessageController* bubbleController) {
    bubble->transform()->SetLocalScale({1, 1, 1});
    bubbleController->ResizeBubble();
    // Zero stands for not known yet, so the first sized bubble settles the gap and the indent for
    // all later ones. DrawAtOnce relies on the gap being set when this returns.
    if (vertSpace == 0) vertSpace = bubbleController->vertSpace;
    if (indent == 0) indent = bubbleController->edgeSpace;
}

void TextVisualizer::AdjustScrolling(host::Vec2 endLoc, float height, bool inertia) {
    const float viewHeight = scroll ? scroll->transform()->rect().height : 0;
    const float panelHeight = panel ? panel->rect().height : 0;
    // Places run negative downward, so subtracting endLoc.y adds the distance from the top. A
    // newest bubble at -900 that is 80 high, with a gap of 20 and a panel of 300, needs 80 + 900 +
    // 20 + 300 = 1300. The content is never made shorter than the view.
    transform()->SetHeight(std::max(viewHeight, height - endLoc.y + vertSpace + panelHeight));
    // An earlier glide has to end first, or it would go on moving the list against the new glide
    // or the jump.
    if (PageScrollingRoutine) StopRoutine(PageScrollingRoutine);
    PageScrollingRoutine = {};
    if (inertia)
        PageScrollingRoutine = StartRoutine(scrollToBottom());
    else
        Utility::SetScroll(scroll, 0);
}

host::Routine TextVisualizer::scrollToBottom() {
    for (;;) {
        if (!scroll) co_return;
        // Each frame covers a share of the way left: at 1/60 s that is a quarter, so 0.4 becomes
        // 0.3. The clamp keeps a frame longer than 1/15 s from overshooting, and the small
        // threshold below ends an approach that would otherwise only creep towards zero.
        const float position =
            host::Lerp(scroll->verticalNormalizedPosition(), 0, host::Clamp01(host::Time::deltaTime * 15));
        if (position < 0.002f) {
            scroll->SetVerticalNormalizedPosition(0);
            co_return;
        }
        scroll->SetVerticalNormalizedPosition(position);
        co_await host::NextFrame();
    }
}

void TextVisualizer::SetPanelDown() {
    if (panel) panel->SetHeight(0);
}

host::Routine TextVisualizer::CollapsePanel(bool collapsing) {
    const double start = host::Time::time;
    TextProgression* tp = textProgression();
    while (start + panelCollapseTime > host::Time::time) {
        const float t = float((host::Time::time - start) / panelCollapseTime);
        if (panel) panel->SetHeight((collapsing ? 1 - t : t) * defaultPanelSize);
        // The content is resized and jumps to its end on each frame, so the newest bubble moves
        // along with the panel's edge instead of trailing behind it.
        if (TextMessageController* last = LastBubble())
            AdjustScrolling(tp->endLoc, last->bubbleHeight, false);
        co_await host::NextFrame();
    }
    // The loop ends on the first frame past the time and so need not have drawn the last step; the
    // exact height is set here.
    if (panel) panel->SetHeight(collapsing ? 0 : defaultPanelSize);
    if (TextMessageController* last = LastBubble()) AdjustScrolling(tp->endLoc, last->bubbleHeight, true);
    co_await host::NextFrame();
}

void TextVisualizer::UpdateHistoryMessagesView(const std::string& sender) {
    TextAppController* app = host::Find<TextAppController>();
    const ::TextDataManager* store = app->TextDataManager;
    // Drawn oldest first; what ends well above the newest is taken down as the drawing goes on,
    // so a long history never stands whole. The next frame settles what is near the view.
    const float reach = 3 * (scroll ? scroll->transform()->rect().height : 0);
    // Starting from the present size leaves bubbles that were already listed alone. From this
    // index on each entry still has its object, which the loop below depends on.
    size_t oldestBuilt = BubbleList.size();
    auto draw = [&](const std::string& message, bool fromPlayer, const std::string& time) {
        DrawAtOnce(message, fromPlayer, time);
        // With a view 800 high the reach is 2400, so a bubble at -100 goes once nextTextLoc falls
        // below -2500. Without a scroll view the reach is 0 and nothing is taken down.
        while (reach > 0 && oldestBuilt + kNewestKept < BubbleList.size() &&
               BubbleList[oldestBuilt].object->transform()->anchoredPosition().y -
                       textProgression()->nextTextLoc >
                   reach)
            TakeDown(BubbleList[oldestBuilt++], true);
    };
    const std::map<std::string, std::string> stamps = DataBank::StoryCalendar::Stamps("TextHistory");
    const int count = store->GetMessageCount(sender);
    for (int i = 0; i < count; ++i) {
        const auto* message = store->GetMessage(sender, i);
        const auto stamp = stamps.find(std::to_string(message->indexInDatabase()));
        const std::optional<int64_t> at =
            stamp == stamps.end() ? std::nullopt : StoryTime::Parse(stamp->second);
        // The heading must come before its bubble, since both take their place from nextTextLoc. A
        // row without a stamp gets neither heading nor time.
        MarkDay(at);
        draw(message->message(), message->speaker() == TextDataManager::Sender::Player,
             at ? StoryTime::TimeOfDay(*at) : std::string());
    }
    std::vector<std::string> shown;
    bool playerNode = false;
    app->TextMsgObjManager->TryGetOldMessages(sender, shown);
    app->TextMsgObjManager->TryGetIsPlayerSpeaking(sender, playerNode);
    // Placed in this sitting and not written yet: their time is about now, and their day's
    // heading goes above the first of them.
    StoryClock* clock = host::Find<StoryClock>();
    const std::optional<int64_t> now = clock ? clock->Now() : std::nullopt;
    if (!shown.empty()) MarkDay(now);
    for (const std::string& message : shown)
        draw(message, playerNode, now ? StoryTime::TimeOfDay(*now) : std::string());

    // One adjustment after the last bubble is enough, and it jumps rather than glides. With no
    // bubble at all the height set by Init stays.
    if (TextMessageController* last = LastBubble())
        AdjustScrolling(textProgression()->endLoc, last->bubbleHeight, false);
}

void TextVisualizer::DrawAtOnce(const std::string& message, bool fromPlayer, const std::string& time) {
    TextProgression* tp = textProgression();
    host::Object* bubble = host::Instantiate(fromPlayer ? tp->sentText : tp->receivedText, gameObject());
    AddBubble(bubble, time);
    if (bubble->childCount() > 0)
        if (auto* label = bubble->GetChild(bubble->childCount() - 1)->GetComponent<host::Label>())
            label->SetText(message);
    auto* controller = bubble->GetComponent<TextMessageController>();
    SetTextBubbleAppearance(bubble, controller);
    bubble->transform()->SetAnchoredPosition({0, tp->nextTextLoc});
    tp->endLoc = bubble->transform()->anchoredPosition();
    // A bubble placed at -120 that is 80 high, with a gap of 20, puts the next one at -220. endLoc
    // keeps this bubble's own place, not the next one's.
    tp->nextTextLoc -= controller->bubbleHeight + vertSpace;

    // The count must be allowed to reach three: cut off at two, it would pass this test for every
    // bubble and log them all.
    if (LiveChildCount(3) <= 2) {
        host::Log::Info(kRule);
        host::Log::Info(Number(tp->nextTextLoc));
        host::Log::Info(Number(tp->nextTextLoc));
        host::Log::Info("~");
        host::Log::Info(Number(vertSpace));
        host::Log::Info(Number(header ? header->rect().height : 0));
        host::Log::Info(kRule);
    }
}

void TextVisualizer::AddBubble(host::Object* bubble, const std::string& time) {
    // Words, side, height and place stay unset while the bubble stands; TakeDown fills them in
    // from the object.
    Bubble added;
    added.object = bubble;
    added.time = time;
    SetBubbleTime(bubble, time);
    BubbleList.push_back(std::move(added));
}

void TextVisualizer::SetBubbleTime(host::Object* bubble, const std::string& time) {
    if (time.empty()) return;
    if (host::Object* label = bubble->Find("MessageText/Time"))
        if (auto* when = label->GetComponent<BubbleTime>()) when->Set(time);
}

// The bubble must not be null: entries that were taken down hold a null object and would all
// match. The other bubbles and nextTextLoc keep their places, so no gap is closed.
void TextVisualizer::RemoveBubble(host::Object* bubble) {
    std::erase_if(BubbleList, [bubble](const Bubble& b) { return b.object == bubble; });
    if (!bubble->isDestroyed()) host::Destroy(bubble);
}

void TextVisualizer::ClearAllBubbles() {
    for (const Bubble& bubble : BubbleList)
        if (bubble.object && !bubble.object->isDestroyed()) host::Destroy(bubble.object);
    BubbleList.clear();
    for (host::Object* divider : m_dividers)
        if (!divider->isDestroyed()) host::Destroy(divider);
    m_dividers.clear();
    // Forgetting the last time gives the next conversation a heading above its first dated bubble.
    m_lastAt.reset();
}

void TextVisualizer::MarkDay(std::optional<int64_t> at) {
    if (!at) return;
    const std::optional<int64_t> before = m_lastAt;
    // Moved on even when no heading follows, so the gap in a later heading counts from the last
    // dated message, not from the last heading.
    m_lastAt = at;
    // For messages on days 3, 3 and 5, the first and third get a heading. A message dated earlier
    // than the one before gets none.
    if (before && StoryTime::Day(*before) >= StoryTime::Day(*at)) return;
    if (!dayDivider) return;
    TextProgression* tp = textProgression();
    host::Object* divider = host::Instantiate(dayDivider, gameObject());
    // A thread that goes on after days says so before the date, as a quiet word.
    std::string words = StoryTime::DayHeading(*at);
    if (before) words = StoryTime::Gap(*before, *at) + " · " + words;
    if (auto* label = divider->GetComponent<host::Label>()) label->SetText(words);
    divider->transform()->SetAnchoredPosition({0, tp->nextTextLoc});
    // Only nextTextLoc moves. endLoc still names the last bubble, so the content's height takes in
    // the heading once a bubble follows it.
    tp->nextTextLoc -= dayDividerHeight + vertSpace;
    m_dividers.push_back(divider);
}

// The newest bubble always has its object: the last few are never taken down.
TextMessageController* TextVisualizer::LastBubble() const {
    if (BubbleList.empty() || !BubbleList.back().object || BubbleList.back().object->isDestroyed())
        return nullptr;
    return BubbleList.back().object->GetComponent<TextMessageController>();
}

int TextVisualizer::LiveChildCount(int enough) const {
    int n = 0;
    // A child destroyed during this frame can still be listed until the frame ends, so it is
    // passed over.
    for (size_t i = 0; i < gameObject()->childCount() && n < enough; ++i)
        if (!gameObject()->GetChild(i)->isDestroyed()) ++n;
    return n;
}
