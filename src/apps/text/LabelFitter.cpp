#include "apps/text/LabelFitter.h"

#include "host/Object.h"
#include "host/Utf8.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

host::Label* LabelFitter::label() const { return GetComponent<host::Label>(); }

void LabelFitter::Start() {
    host::Label* l = label();
    if (!l) return;
    l->SetEnableWordWrapping(false);
    l->SetOverflowMode(host::TextOverflowModes::Overflow);
    l->SetEnableAutoSizing(false);
    defaultText = l->text();
    Pass();
}

void LabelFitter::Update() {
    if (m_policy.everyFrame) {
        Pass();
        return;
    }
    const Box box = MeasureBox();
    if (box.width != prevWidth || box.height != prevHeight) Pass();
}

LabelFitter::Box LabelFitter::MeasureBox() const {
    if (m_policy.boxFromSizeDelta) {
        const host::Vec2 size = transform()->sizeDelta();
        return {size.x, size.y};
    }
    const host::Rect r = transform()->rect();
    return {r.width, r.height};
}

void LabelFitter::Pass() {
    host::Label* l = label();
    if (!l) return;
    const Box box = MeasureBox();
    if (box.height != prevHeight) FitFont(*l, box.height);
    if (box.width == prevWidth && box.height == prevHeight) return;
    if (l->preferredWidth() < box.width) l->SetText(defaultText);
    if (box.width < l->preferredWidth()) Cut(*l, box.width);
    prevHeight = box.height;
    prevWidth = box.width;
}

void LabelFitter::FitFont(host::Label& l, float height) const {
    // The single-line height at the current size; an empty text is measured as a line of
    // letters, or it would ask for an endless font.
    auto lineHeight = [&] { return l.GetPreferredValues(l.text().empty() ? "Ag" : l.text()).y; };
    while (lineHeight() < height && (m_policy.maxFont <= 0 || l.fontSize() < m_policy.maxFont))
        l.SetFontSize(l.fontSize() + 1);
    // Never below 1, even without a limit: a box with no height must not spin forever.
    const float floor = m_policy.minFont > 1 ? m_policy.minFont : 1;
    while (lineHeight() > height && l.fontSize() > floor) l.SetFontSize(l.fontSize() - 1);
}

void LabelFitter::Cut(host::Label& l, float width) {
    // Each round gives up one more character of the message for the "...".
    std::string text = l.text() + "...";
    l.SetText(text);
    while (host::Utf8::Length(text) > 3 && l.preferredWidth() > width) {
        text = host::Utf8::DropLast(text, 4) + "...";
        l.SetText(text);
    }
}

void TextSizeControl::UpdateDefaultText() {
    if (host::Label* l = label()) defaultText = l->text();
    // A new text in an unchanged box still has to be fitted.
    prevWidth = 0;
}
