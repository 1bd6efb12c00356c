#pragma once
#include "host/Component.h"
#include "host/Routine.h"

namespace host {
class Label;
class RectTransform;
}  // namespace host
class TextProgression;

// Scales the conversation's title bar to the screen height and shows the open contact.
class ResizeTextHeader : public host::Component {
public:
    host::Label* text = nullptr;
    ::TextProgression* prog = nullptr;
    float defaultScreenHeight = 2160;
    host::RectTransform* header = nullptr;

    host::Routine SetTexter();

protected:
    void Start() override;
};
