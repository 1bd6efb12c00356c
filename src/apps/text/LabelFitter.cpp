#include "apps/text/LabelFitter.h"

#include <algorithm>
#include <string>
#include <vector>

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
    // The longest start of the text that fits with "..." after it, else "..." alone. A longer
    // start is never narrower, so the start doubles until it no longer fits and the gap is then
    // halved: a few layouts, none longer than twice what the box shows, however long the text.
    const std::string text = l.text();
    std::vector<size_t> starts;  // where each character starts
    for (size_t i = 0; i < text.size(); ++i)
        if (!host::Utf8::IsContinuation(static_cast<unsigned char>(text[i]))) starts.push_back(i);
    const int n = int(starts.size());
    // The first m characters end where character m starts; nothing is left of none.
    std::vector<size_t> ends = {0};
    for (int m = 1; m <= n; ++m) ends.push_back(m < n ? starts[size_t(m)] : text.size());
    auto cut = [&](int m) { return text.substr(0, ends[size_t(m)]) + "..."; };
    auto fits = [&](int m) { return !(l.GetPreferredValues(cut(m)).x > width); };

    int lo = 0, hi = -1;  // the longest start known to fit, the shortest known not to
    for (int m = 1; hi < 0 && lo < n; m = std::min(2 * m, n)) (fits(m) ? lo : hi) = m;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    l.SetText(cut(lo));
}

void TextSizeControl::UpdateDefaultText() {
    if (host::Label* l = label()) defaultText = l->text();
    // A new text in an unchanged box still has to be fitted.
    prevWidth = 0;
}
