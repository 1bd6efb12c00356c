/*
 * Refits both labels when a text, the first label's box or the text scale differs from the last
 * fit, and otherwise leaves them alone; both end with one cap, the smaller of their fitted sizes.
 */
#include "apps/text/ChoiceFontMatch.h"

#include <algorithm>

#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

void ChoiceFontMatch::Update() {
    if (!labels[0] || !labels[1]) return;
    if (m_largest <= 0) m_largest = std::max(labels[0]->fontSizeMax(), labels[1]->fontSizeMax());
    const host::Rect box = labels[0]->transform()->rect();
    const float scale = labels[0]->followsUserTextScale() ? host::Label::userTextScale() : 1.f;
    if (labels[0]->text() == m_texts[0] && labels[1]->text() == m_texts[1] && box.width == m_width &&
        box.height == m_height && scale == m_scale)
        return;
    m_scale = scale;
    m_texts[0] = labels[0]->text();
    m_texts[1] = labels[1]->text();
    m_width = box.width;
    m_height = box.height;
    float size = m_largest * scale;
    for (host::Label* label : labels) {
        // Lifts the cap of the previous fit before measuring; with it still in place the size
        // could shrink but not grow back.
        label->SetFontSizeMax(m_largest);
        if (!label->text().empty()) size = std::min(size, label->effectiveFontSize());
    }
    // The fitted size includes the player's text size; the bound is kept without it.
    for (host::Label* label : labels) label->SetFontSizeMax(size / scale);
}
