#pragma once
#include "host/Component.h"
#include "host/Routine.h"

// Lays the two reply buttons across the screen and measures the open choice panel. One sits on
// the panel and one on each button; the panel and the buttons are siblings, the panel first.
class ResizeChoiceButtons : public host::Component {
public:
    float marginSize = 0.04f;  // of the screen width; absolute from the first frame on
    float maxHeight = 0.075f;  // of the screen height; absolute from the first frame on
    float minHeight = 0.055f;
    int index = 0;              // on a button: 0 = first (left)
    float defaultWidth = 1080;  // the reference screen width for the label's font size
    bool button = false;

    host::Routine SetPanelHeight();

protected:
    void Start() override;
    void OnEnable() override;
};
