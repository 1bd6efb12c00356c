#pragma once
#include <vector>

#include "host/Component.h"
#include "host/Prefab.h"

namespace host {
class RectTransform;
}
class ContactControl;

// The contacts page: one row per contact with a conversation, pending contacts bold with a star
// and moved to the top.
class ContactsController : public host::Component {
public:
    host::Prefab ContactTemplate;                     // one row (a ContactControl)
    host::RectTransform* ContactContainer = nullptr;  // the rows' parent, a vertical list
    std::vector<ContactControl*> m_contactsList;      // in creation order, not screen order

    void OnShow();
    void OnHide() {}
    void UpdateView();

    void updateContactList();
    void updateContactPreview();

private:
    ContactControl* MakeRow();
};
