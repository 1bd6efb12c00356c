/*
 * Hides the time through the label's alpha alone, leaving its text set; new words keep the current
 * shown state, and an empty label ignores toggling.
 */
#include "apps/text/BubbleTime.h"

#include "host/Object.h"
#include "host/ui/Label.h"

void BubbleTime::Set(const std::string& words) {
    auto* label = GetComponent<host::Label>();
    if (!label) return;
    label->SetText(words);
    label->SetColor(colour.WithAlpha(m_shown ? colour.a : 0));
}

void BubbleTime::Toggle() {
    auto* label = GetComponent<host::Label>();
    if (!label || label->text().empty()) return;
    m_shown = !m_shown;
    label->SetColor(colour.WithAlpha(m_shown ? colour.a : 0));
}
