/*
 * Each frame searches the list for one active, undestroyed child other than the two hints, and
 * switches those only when their state is out of date.
 */
#include "shell/EmptyListHint.h"

#include "host/Object.h"

void EmptyListHint::Update() {
    if (!list || !hint) return;
    bool empty = true;
    for (size_t i = 0; i < list->childCount() && empty; ++i) {
        host::Object* row = list->GetChild(i);
        empty = row == hint || row == whenRows || !row->activeSelf() || row->isDestroyed();
    }
    if (hint->activeSelf() != empty) hint->SetActive(empty);
    if (whenRows && whenRows->activeSelf() == empty) whenRows->SetActive(!empty);
}
