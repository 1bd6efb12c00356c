#pragma once
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class Image;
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
    // The thread's story date beside the sender, who then gives it room; optional.
    host::Label* m_date = nullptr;
    float senderWidth = 0, senderWidthWithDate = 0;
    // The correspondent's initials on a disc whose colour is picked by a stable hash of the name,
    // so one person looks the same in every row. All optional.
    host::Image* Avatar = nullptr;
    host::Label* Initials = nullptr;
    std::vector<host::Color> AvatarColours;

    int SituationId = -1;

    // An unread thread also shows its subject in bold, so the dot is not the only sign.
    void SetInfo(const std::string& subject, const std::string& sender, const std::string& preview, bool read,
                 int situationId);
    void SetDate(const std::string& date);
    // The slot's button: opens its thread.
    void OnClick();

    // Up to two initials ("Ada Brook" → "AB"), upper case.
    static std::string InitialsOf(const std::string& name);
};
