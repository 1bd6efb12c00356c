#pragma once
#include <vector>

#include "host/Component.h"
#include "host/Prefab.h"

namespace host {
class Object;
class RectTransform;
}  // namespace host
class EmailSlotControl;

// The inbox: one slot per thread, unread (pending) threads first, then the history threads
// newest first. Slots are reused from the front and surplus ones destroyed from the end.
class EmailListView : public host::Component {
public:
    // Set in the scene.
    host::RectTransform* emailSlotsContainer = nullptr;
    host::Prefab SlotTemplate;            // each copy carries an EmailSlotControl
    host::Object* EmptyNotice = nullptr;  // shown while there is no thread at all

    std::vector<EmailSlotControl*> emailSlots;

    // Reloads the threads, then redraws.
    void OnShowBeforeTransition();
    void OnHide() {}
    void UpdateView();

private:
    EmailSlotControl* slotAt(size_t index);
};
