/*
 * Polls the count and redraws the pill when it differs from the last one shown.
 */
#include "shell/UnreadBadge.h"

#include <string>

#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

std::string UnreadBadge::Text(int count) { return count > 99 ? "99+" : std::to_string(count); }

void UnreadBadge::Start() { Show(Count ? Count() : 0); }

void UnreadBadge::Update() {
    const int count = Count ? Count() : 0;
    if (count != m_shown) Show(count);
}

void UnreadBadge::Show(int count) {
    // Recorded even without a pill, so Update does not call Show again for the same count.
    m_shown = count;
    if (!Pill) return;
    Pill->SetActive(count > 0);
    if (count <= 0) return;
    const std::string text = Text(count);
    if (Number) Number->SetText(text);
    // "7" gives 64, "12" gives 86 and "99+" gives 108.
    Pill->transform()->SetWidth(width + widthPerExtra * float(text.size() - 1));
}
