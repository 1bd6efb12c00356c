#include "shell/MoreBelowHint.h"

#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

void MoreBelowHint::Update() {
    if (!scroll || !hint || !scroll->content) return;
    host::RectTransform* view = scroll->viewport ? scroll->viewport : scroll->transform();
    // A pixel of slack, so a column that only just fits shows no hint.
    const bool overflows = scroll->content->rect().height > view->rect().height + 1;
    const bool shown = overflows && scroll->verticalNormalizedPosition() > 0.001f;
    if (hint->activeSelf() != shown) hint->SetActive(shown);
}
