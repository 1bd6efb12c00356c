#pragma once
#include <string>

#include "host/Component.h"

namespace host {
class Label;
class Object;
}  // namespace host

// One row of the inbox.
class EmailSlotControl : public host::Component {
public:
    // Set in the slot template.
    host::Label* m_subject = nullptr;
    host::Label* m_sender = nullptr;
    host::Label* m_preview = nullptr;
    host::Object* UnreadDotMark = nullptr;  // shown for unread threads

    int SituationId = -1;

    void SetInfo(const std::string& subject, const std::string& sender, const std::string& preview, bool read,
                 int situationId);
    // The slot's button: opens its thread.
    void OnClick();
};
