/*
 * Looks through the row's later siblings for an active one, and switches the divider only when its
 * state differs from that answer.
 */
#include "shell/RowDivider.h"

#include "host/Object.h"

void RowDivider::Apply() {
    if (!divider) return;
    host::Object* row = gameObject();
    host::Object* list = row->parent();
    bool followed = false;
    if (list)
        for (size_t i = size_t(row->GetSiblingIndex()) + 1; i < list->childCount() && !followed; ++i)
            followed = list->GetChild(i)->activeSelf();
    if (divider->activeSelf() != followed) divider->SetActive(followed);
}
