#pragma once
#include "host/Component.h"

namespace host {
class Image;
class Label;
class LayoutElement;
class RectTransform;
}  // namespace host

// The layout record of one banner: its slots and the ratio that sizes its place in the stack.
class NotificationViewInfo : public host::Component {
public:
    host::Image* m_icon = nullptr;
    host::Label* m_title = nullptr;
    host::RectTransform* m_customPanel = nullptr;
    host::LayoutElement* m_layoutElement = nullptr;
    host::Label* m_age = nullptr;  // "now", "2 min", …
    float m_aspectRatio = 0.2f;    // height ÷ width
    bool Persistent = false;       // never resized by ratio changes

    // The rectangle's live ratio; setting it resizes the rectangle and its reserved height, and
    // switches the banner on.
    float aspectRatio() const;
    void SetRectAspectRatio(float value);

    // The stored ratio.
    float AspectRatio() const { return m_aspectRatio; }
    void SetAspectRatio(float value);
    void UpdateAspectRatio();
};
