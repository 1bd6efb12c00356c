#pragma once
#include <vector>

#include "host/Component.h"

namespace host {
class CanvasGroup;
class RectTransform;
}  // namespace host
class TextVisualizer;

// The reply buttons stand at the bottom of the page whether the choice panel is open or not;
// this fades them with the panel's height, so they rise into view with it and neither show
// nor take taps over the conversation while it is closed.
class ChoiceButtonsReveal : public host::Component {
public:
    host::RectTransform* panel = nullptr;
    ::TextVisualizer* visualizer = nullptr;  // holds the open height
    std::vector<host::CanvasGroup*> buttons;

protected:
    void Update() override;
};
