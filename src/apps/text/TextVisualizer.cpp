#include "apps/text/TextVisualizer.h"

#include <algorithm>
#include <charconv>

#include "apps/text/TextAppController.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/Utility.h"

namespace {

std::string Number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const std::string kRule(62, '-');

}  // namespace

TextProgression* TextVisualizer::textProgression() const { return GetComponent<TextProgression>(); }

void TextVisualizer::Start() {
    ReadScreenSize();
    if (TextProgression* tp = textProgression(); tp && tp->screenTravelTime > 0)
        tp->moveSpeed = screenHeight / tp->screenTravelTime;
}

void TextVisualizer::Update() { ShowOnlyNearTheView(); }

void TextVisualizer::ShowOnlyNearTheView() {
    if (!scroll || BubbleList.empty()) return;
    const host::Rect view = scroll->transform()->worldRect();
    const float origin = transform()->TransformPoint({0, 0}).y;
    if (origin == m_shownFor && BubbleList.size() == m_shownCount && view.height == m_shownView) return;
    m_shownFor = origin, m_shownCount = BubbleList.size(), m_shownView = view.height;
    // A whole view's height of margin on each side: a scroll never moves a bubble from off to
    // on screen between two frames, so a switched-off bubble is never missed in a drawn frame.
    const float top = view.yMax() + view.height, bottom = view.y - view.height;
    // The newest bubbles stay on whatever the view: the conversation goes on at the bottom.
    const size_t keep = 3;
    for (size_t i = 0; i < BubbleList.size(); ++i) {
        host::Object* bubble = BubbleList[i];
        if (bubble->isDestroyed()) continue;
        bool near = i + keep >= BubbleList.size();
        if (!near) {
            const auto* controller = bubble->GetComponent<TextMessageController>();
            const float height = controller ? controller->bubbleHeight : 0;
            const float y = bubble->transform()->TransformPoint({0, 0}).y;
            near = y + height >= bottom && y - height <= top;
        }
        if (bubble->activeSelf() == near) continue;
        bubble->SetActive(near);
        // Far from the view a bubble keeps its text but not its laid-out form: a long history
        // then costs little more than its words. It is laid out again, the same, on approach.
        if (!near)
            for (host::Label* label : bubble->GetComponentsInChildren<host::Label>(true))
                label->ReleaseLayouts();
    }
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
    tp->nextTextLoc = -1.2f * (Header ? Header->rect().height : 0);
    tp->endLoc = {0, tp->nextTextLoc};
    // An empty conversation must not keep the previous one's scroll length.
    if (scroll) transform()->SetHeight(scroll->transform()->rect().height);
    Utility::SetScroll(scroll, 0);
    SetPanelDown();
    tp->HideButtons();
}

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
    if (vertSpace == 0) vertSpace = bubbleController->vertSpace;
    if (indent == 0) indent = bubbleController->edgeSpace;
}

void TextVisualizer::AdjustScrolling(host::Vec2 endLoc, float height, bool inertia) {
    const float viewHeight = scroll ? scroll->transform()->rect().height : 0;
    const float panelHeight = panel ? panel->rect().height : 0;
    transform()->SetHeight(std::max(viewHeight, height - endLoc.y + vertSpace + panelHeight));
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
        if (TextMessageController* last = LastBubble())
            AdjustScrolling(tp->endLoc, last->bubbleHeight, false);
        co_await host::NextFrame();
    }
    if (panel) panel->SetHeight(collapsing ? 0 : defaultPanelSize);
    if (TextMessageController* last = LastBubble()) AdjustScrolling(tp->endLoc, last->bubbleHeight, true);
    co_await host::NextFrame();
}

void TextVisualizer::UpdateHistoryMessagesView(const std::string& sender) {
    TextAppController* app = TextAppController::Instance;
    const ::TextDataManager* store = app->TextDataManager;
    const int count = store->GetMessageCount(sender);
    for (int i = 0; i < count; ++i) {
        const auto* message = store->GetMessage(sender, i);
        DrawAtOnce(message->message(), message->speaker() == TextDataManager::Sender::Player);
    }
    std::vector<std::string> shown;
    bool playerNode = false;
    app->TextMsgObjManager->TryGetOldMessages(sender, shown);
    app->TextMsgObjManager->TryGetIsPlayerSpeaking(sender, playerNode);
    for (const std::string& message : shown) DrawAtOnce(message, playerNode);

    if (TextMessageController* last = LastBubble())
        AdjustScrolling(textProgression()->endLoc, last->bubbleHeight, false);
}

void TextVisualizer::DrawAtOnce(const std::string& message, bool fromPlayer) {
    TextProgression* tp = textProgression();
    host::Object* bubble = host::Instantiate(fromPlayer ? tp->sentText : tp->receivedText, gameObject());
    AddBubble(bubble);
    if (bubble->childCount() > 0)
        if (auto* label = bubble->GetChild(bubble->childCount() - 1)->GetComponent<host::Label>())
            label->SetText(message);
    auto* controller = bubble->GetComponent<TextMessageController>();
    SetTextBubbleAppearance(bubble, controller);
    bubble->transform()->SetAnchoredPosition({0, tp->nextTextLoc});
    tp->endLoc = bubble->transform()->anchoredPosition();
    tp->nextTextLoc -= controller->bubbleHeight + vertSpace;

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

void TextVisualizer::AddBubble(host::Object* bubble) { BubbleList.push_back(bubble); }

void TextVisualizer::RemoveBubble(host::Object* bubble) {
    std::erase(BubbleList, bubble);
    if (!bubble->isDestroyed()) host::Destroy(bubble);
}

void TextVisualizer::ClearAllBubbles() {
    for (host::Object* bubble : BubbleList)
        if (!bubble->isDestroyed()) host::Destroy(bubble);
    BubbleList.clear();
}

TextMessageController* TextVisualizer::LastBubble() const {
    for (size_t i = gameObject()->childCount(); i-- > 0;) {
        host::Object* child = gameObject()->GetChild(i);
        if (child->isDestroyed()) continue;  // a bubble of the last conversation on its way out
        return child->GetComponent<TextMessageController>();
    }
    return nullptr;
}

int TextVisualizer::LiveChildCount(int enough) const {
    int n = 0;
    for (size_t i = 0; i < gameObject()->childCount() && n < enough; ++i)
        if (!gameObject()->GetChild(i)->isDestroyed()) ++n;
    return n;
}
