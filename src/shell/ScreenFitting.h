#pragma once
#include "host/Component.h"
#include "host/Instance.h"

namespace host {
class AspectRatioFitter;
class GridLayoutGroup;
class Image;
class Label;
class LayoutElement;
class RectTransform;
}  // namespace host

// Small components that size things from other sizes so text, windows, grids and pictures fit
// any screen. Heights and widths they write are size differences against the anchors (the plain
// size when the anchors do not stretch); the other dimension is left alone.

class Resizable {
public:
    virtual ~Resizable() = default;
    virtual void Resize() = 0;
};

// Keeps the fitter's ratio at the shown picture's own proportions.
class AspectRatioCorrector : public host::Component {
protected:
    void Update() override;
};

// Height from a label's preferred height plus an offset: its own, or a layout element's.
class ResizeWindow : public host::Component, public Resizable {
public:
    bool MinHeight = false;
    bool NotUseLayoutElement = false;
    host::Label* text = nullptr;
    host::LayoutElement* layout = nullptr;
    float offset = 0;
    void Resize() override;

protected:
    void Update() override { Resize(); }
};

// A window as wide as its label wants, never wider than the window's parent.
class ResizeWindowWidth : public host::Component, public Resizable {
public:
    host::Label* text = nullptr;
    host::RectTransform* window = nullptr;
    float offset = 0;
    void Resize() override;

protected:
    void Update() override { Resize(); }
};

// Font size from the object's width, for a given number of words on the line.
class ResizeFontByWidth : public host::Component {
public:
    host::Label* text = nullptr;
    unsigned wordCount = 1;

protected:
    void Update() override;
};

// Font size from the object's height, for a given number of lines.
class ResizeFontWithLine : public host::Component, public Resizable {
public:
    unsigned Lines = 1;
    void Resize() override;

protected:
    void Update() override { Resize(); }
};

// Takes whatever height the parent's other active children leave over.
class FillRestHeight : public host::Component {
protected:
    void Update() override;
};

// At least as tall as the target plus a margin, growing with its own preferred height.
class ChangeWithIconHeight : public host::Component {
public:
    float offset = 0;
    host::RectTransform* targetTransform = nullptr;
    float DefaultHeight = 0;  // rewritten every frame

protected:
    void Update() override;
};

// Height from width, once, at the first frame.
class ControlChildHeight : public host::Component {
public:
    float m_aspectRatio = 1;

protected:
    void Start() override;
};

// A grid whose cells share the object's width evenly among a row's apps.
class SetChildWidth : public host::Component {
public:
    host::GridLayoutGroup* Grid_lg = nullptr;
    int AppNumsInRow = 1;

protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

// As tall as its active children together, and at least as tall as `minHeight` when given.
class VerticalLayoutHeight : public host::Component {
public:
    host::RectTransform* minHeight = nullptr;
    void SetHeight();

protected:
    void Update() override { SetHeight(); }
};

// Published so the conversation's choice-button resizer can find it.
class PanelResizer : public host::SingleInstance<PanelResizer> {
public:
    host::Component* rcb = nullptr;
};
