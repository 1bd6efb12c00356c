#pragma once
#include "host/Component.h"

namespace host {
class Label;
class RectTransform;
}  // namespace host

// One speech bubble: eight pieces (body rows, four corners, the message) sized to the text and
// scaled to the screen, hanging from the list's right edge for the player and its left for others.
class TextMessageController : public host::Component {
public:
    // Reference sizes for the reference screen; set in the template.
    float defaultTopHeight = 40, defaultBottomHeight = 40;
    float defaultLeftWidth = 40, defaultRightWidth = 40;
    float defaultIndent = 36;
    float defaultBubbleWidth = 780;  // the widest a bubble may be
    float defaultEdgeSpace = 48;
    float defaultVertSpace = 20;
    float defaultScreenWidth = 1080, defaultScreenHeight = 2160;
    bool fromPlayer = false;
    bool onRight = false;  // the bubble hangs from the right edge (the player's side, unless right to left)

    // Computed by ResizeBubble.
    float screenWidth = 0, screenHeight = 0;
    float topHeight = 0, bottomHeight = 0, leftWidth = 0, rightWidth = 0;
    float indent = 0, bubbleWidth = 0;
    float bubbleHeight = 0;  // the whole bubble
    float edgeSpace = 0;     // from the list's edge to the bubble
    float vertSpace = 0;     // the gap below the bubble

    // Pieces by child index of the bubble's root.
    host::RectTransform* top = nullptr;
    host::RectTransform* middle = nullptr;
    host::RectTransform* bottom = nullptr;
    host::RectTransform* topLeft = nullptr;
    host::RectTransform* topRight = nullptr;
    host::RectTransform* bottomLeft = nullptr;
    host::RectTransform* bottomRight = nullptr;
    host::Label* messageText = nullptr;

    void ResizeBubble();

protected:
    void Start() override;

private:
    void FindPieces();
    void PlaceHeightDependent(float W, float H);
    bool m_found = false;
};
