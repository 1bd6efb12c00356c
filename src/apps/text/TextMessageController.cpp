/*
 * Fits a speech bubble to its text and the screen. ResizeBubble scales the reference sizes,
 * derives width and height from the label and places the pieces. PlaceHeightDependent holds the
 * part that depends on height, so it can run again once the label has its final width. The pieces
 * are looked up once, by Start or by the first resize, whichever comes first.
 */
#include "apps/text/TextMessageController.h"

#include <cmath>

#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace {

void SetSize(host::RectTransform* piece, float width, float height) {
    piece->SetWidth(width);
    piece->SetHeight(height);
}

void SetPos(host::RectTransform* piece, float x, float y) { piece->SetLocalPosition({x, y, 0}); }

}  // namespace

void TextMessageController::Start() {
    if (!m_found) FindPieces();
}

// The template's child order is the contract: 0 to 6 are the body and corner pieces in this order,
// and 7 is the label. Reordering the children would size and place the wrong ones.
void TextMessageController::FindPieces() {
    host::Object* root = gameObject();
    auto piece = [root](size_t i) { return root->GetChild(i)->transform(); };
    top = piece(0);
    middle = piece(1);
    bottom = piece(2);
    topLeft = piece(3);
    topRight = piece(4);
    bottomLeft = piece(5);
    bottomRight = piece(6);
    messageText = root->GetChild(7)->GetComponent<host::Label>();
    bubbleHeight = messageText->preferredHeight() + 2 * indent;
    m_found = true;
}

void TextMessageController::ResizeBubble() {
    if (!m_found) FindPieces();

    // The screen is taken from the bubble's grandparent. Without one the reference size stands in,
    // which makes the scale 1.
    const host::RectTransform* screen = transform()->parent() ? transform()->parent()->parent() : nullptr;
    const host::Rect area =
        screen ? screen->rect() : host::Rect{0, 0, defaultScreenWidth, defaultScreenHeight};
    const host::Vec2 size{area.width, area.height};
    screenWidth = size.x;
    screenHeight = size.y;
    // On a screen 1440 wide, s is 1440 / 1080 = 1.33, so the 780 limit becomes 1040.
    const float s = screenWidth / defaultScreenWidth;
    topHeight = s * defaultTopHeight;
    bottomHeight = s * defaultBottomHeight;
    leftWidth = s * defaultLeftWidth;
    rightWidth = s * defaultRightWidth;
    indent = s * defaultIndent;
    bubbleWidth = s * defaultBubbleWidth;
    edgeSpace = s * defaultEdgeSpace;
    // The gap follows the screen's height, not its width.
    vertSpace = screenHeight / defaultScreenHeight * defaultVertSpace;
    messageText->SetFontSize(std::trunc(s * messageText->fontSize()));

    // At scale 1, text 300 wide gives 300 + 72 = 372, and text 1000 wide is cut to 780 and has to
    // wrap. The lower limit keeps W - l - r from going negative.
    const float W =
        host::Clamp(messageText->preferredWidth() + 2 * indent, leftWidth + rightWidth, bubbleWidth);
    // bubbleWidth goes in as the limit and comes out as the real width; resetting it from the
    // default above keeps one call's result from limiting the next.
    bubbleWidth = W;
    const float H = messageText->preferredHeight() + 2 * indent;
    bubbleHeight = H;

    const float t = topHeight, b = bottomHeight, l = leftWidth, r = rightWidth, e = edgeSpace;
    SetSize(top, W - l - r, t);
    SetSize(bottom, W - l - r, b);
    SetSize(topLeft, l, t);
    SetSize(topRight, r, t);
    SetSize(bottomLeft, l, b);
    SetSize(bottomRight, r, b);
    // On the right side x is negative, counted from the list's right edge. With W = 372, l = 40
    // and e = 48, topLeft sits at -380 and topRight at -48.
    if (onRight) {
        SetPos(top, -(r + e), 0);
        SetPos(topLeft, l - e - W, 0);
        SetPos(topRight, -e, 0);
    } else {
        SetPos(top, l + e, 0);
        SetPos(topLeft, e, 0);
        SetPos(topRight, W + e - r, 0);
    }
    PlaceHeightDependent(W, H);

    // The label just got its real width, so its height may have changed with the wrapping.
    const float measured = messageText->preferredHeight() + 2 * indent;
    if (measured != H) {
        bubbleHeight = measured;
        PlaceHeightDependent(W, measured);
    }
}

// Y runs downwards as negative values. With H = 152 and both rows 40 high, the middle is 72 high
// at -40 and the bottom row sits at -112.
void TextMessageController::PlaceHeightDependent(float W, float H) {
    const float t = topHeight, b = bottomHeight, l = leftWidth, r = rightWidth, i = indent, e = edgeSpace;
    SetSize(middle, W, H - t - b);
    SetSize(messageText->transform(), W - 2 * i, H - 2 * i);
    if (onRight) {
        SetPos(middle, -e, -t);
        SetPos(bottom, -(e + r), b - H);
        SetPos(bottomLeft, l - e - W, b - H);
        SetPos(bottomRight, -e, b - H);
        SetPos(messageText->transform(), -(e + i), -i);
    } else {
        SetPos(middle, e, -t);
        SetPos(bottom, l + e, b - H);
        SetPos(bottomLeft, e, b - H);
        SetPos(bottomRight, W + e - r, b - H);
        SetPos(messageText->transform(), e + i, -i);
    }
}
