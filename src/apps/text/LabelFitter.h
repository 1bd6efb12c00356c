#pragma once
#include <string>

#include "host/Component.h"

namespace host {
class Label;
}

// Keeps a one-line label inside its box: the font follows the box height, and a text too wide
// is cut to fit with "..." (the full text comes back when the box grows). The two fitters differ
// only in how they measure the box, when they run and how far the font may go.
class LabelFitter : public host::Component {
public:
    std::string defaultText;  // the full text
    float prevWidth = 0, prevHeight = 0;

    // One fitting pass over the label on this object.
    void Pass();

protected:
    struct Policy {
        bool boxFromSizeDelta;  // the configured size rather than the actual rectangle
        bool everyFrame;        // otherwise only when the box changed since the last pass
        float maxFont;          // growing stops here (0: no limit)
        float minFont;          // shrinking stops here (never below 1)
    };
    explicit LabelFitter(Policy policy) : m_policy(policy) {}

    void Start() override;
    void Update() override;
    host::Label* label() const;

private:
    struct Box {
        float width, height;
    };
    Box MeasureBox() const;
    void FitFont(host::Label& label, float height) const;
    static void Cut(host::Label& label, float width);

    Policy m_policy;
};

// The contact previews' fitter: measures the actual rectangle every frame; each new preview
// becomes its full text.
class TextSizeControl : public LabelFitter {
public:
    TextSizeControl() : LabelFitter({false, true, 200, 0}) {}
    // The label's current text becomes the full text, fitted at the next pass.
    void UpdateDefaultText();
};

// A fitter that follows the configured size and keeps the text it found at its first frame.
class MessagePreviewShortener : public LabelFitter {
public:
    MessagePreviewShortener() : LabelFitter({true, false, 0, 1}) {}
};
