/*
 * Recomputes sizes from other sizes, mostly every frame, so each component follows changes in
 * text, pictures or its parent without being told. Components that write a RectTransform or a
 * label call its setter directly. Those that write plain fields of a fitter, layout element or
 * grid compare first and call host::Invalidate only on a difference, since the field alone would
 * not bring on a layout pass.
 */
#include "shell/ScreenFitting.h"

#include <algorithm>
#include <string>

#include "host/Log.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "shell/NumberText.h"

namespace {

// Writes the size difference along y (the plain height when the anchors do not stretch).
void SetHeightDelta(host::RectTransform* rt, float h) { rt->SetSizeDelta({rt->sizeDelta().x, h}); }
void SetWidthDelta(host::RectTransform* rt, float w) { rt->SetSizeDelta({w, rt->sizeDelta().y}); }

}  // namespace

void AspectRatioCorrector::Update() {
    auto* image = GetComponent<host::Image>();
    auto* fitter = GetComponent<host::AspectRatioFitter>();
    // The height test guards the division below.
    if (!image || !fitter || !image->sprite() || image->sprite()->height() <= 0) return;
    const float ratio = image->sprite()->width() / image->sprite()->height();
    if (fitter->aspectRatio == ratio) return;
    fitter->aspectRatio = ratio;
    host::Invalidate();  // the layout pass runs only after a change
}

void ResizeWindow::Resize() {
    if (!text) return;
    float h = text->preferredHeight() + offset;
    // The result goes to one place: this object's own height, or the one field of `layout` that
    // MinHeight selects. Without a layout element the second way does nothing.
    if (NotUseLayoutElement)
        SetHeightDelta(transform(), h);
    else if (!layout)
        return;
    else if (float& field = MinHeight ? layout->minHeight : layout->preferredHeight; field != h) {
        field = h;
        host::Invalidate();  // the layout pass runs only after a change
    }
}

void ResizeWindowWidth::Resize() {
    if (!text || !window) return;
    float wanted = text->preferredWidth() + offset;
    // A window without a parent has no limit, so it gets its wanted width. With one, a label
    // wanting 500 in a parent 360 wide gets 360.
    float limit = window->parent() ? window->parent()->rect().width : wanted;
    SetWidthDelta(window, std::min(wanted, limit));
}

void ResizeFontByWidth::Update() {
    if (!text || wordCount == 0) return;
    // A width of 400 and 24 words give a font size of 40.
    text->SetFontSize(transform()->rect().width * 2.4f / float(wordCount));
}

void ResizeFontWithLine::Resize() {
    auto* label = GetComponent<host::Label>();
    if (!label || Lines == 0) return;
    // A height of 100 and 2 lines give 50 per line, and a font size of about 44.65.
    label->SetFontSize(transform()->rect().height / float(Lines) * 0.893f);
}

void FillRestHeight::Update() {
    host::Object* parent = gameObject()->parent();
    if (!parent) return;
    // A parent 800 high with other active children of 100 and 200 leaves 500. Inactive siblings
    // take no room.
    float rest = parent->transform()->rect().height;
    for (host::Object* sibling : parent->Children())
        if (sibling != gameObject() && sibling->activeSelf()) rest -= sibling->transform()->rect().height;
    SetHeightDelta(transform(), rest);
    // Switching the element off and on makes the layout pick up the new height.
    if (auto* element = GetComponent<host::LayoutElement>()) {
        element->SetEnabled(false);
        element->SetEnabled(true);
    }
}

void ChangeWithIconHeight::Update() {
    if (!targetTransform) return;
    float base = targetTransform->rect().height + 24;
    DefaultHeight = base;
    auto* element = GetComponent<host::LayoutElement>();
    float h = base * offset + (element ? element->preferredHeight : 0.f);
    // `base` is the floor. With a target of 100, base is 124; an offset of 0.5 and a preferred
    // height of 80 give 142, while a preferred height of 20 gives 82 and is raised to 124.
    SetHeightDelta(transform(), std::max(h, base));
    host::Log::Info("height: " + DataBank::FormatFloat(h));
}

void ControlChildHeight::Start() { SetHeightDelta(transform(), transform()->rect().width * m_aspectRatio); }

void SetChildWidth::Apply() {
    if (!Grid_lg || AppNumsInRow <= 0) return;
    const host::Vec2 cell{transform()->rect().width / float(AppNumsInRow), Grid_lg->cellSize.y};
    // Comparing x is enough, as y was copied from the grid.
    if (cell.x == Grid_lg->cellSize.x) return;
    Grid_lg->cellSize = cell;
    host::Invalidate();  // the layout pass runs only after a change
}

// Adds up the children's heights alone, with no spacing: 120 and 80 give 200, or 260 when
// `minHeight` is 260 high.
void VerticalLayoutHeight::SetHeight() {
    float total = 0;
    for (host::Object* child : gameObject()->Children())
        if (child->activeInHierarchy()) total += child->transform()->rect().height;
    if (minHeight) total = std::max(total, minHeight->rect().height);
    SetHeightDelta(transform(), total);
}
