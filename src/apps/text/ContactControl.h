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
class InitialControl;

// One row of the contacts page: initials, name, the latest message, and for a contact with a
// pending node bold type and a star.
class ContactControl : public host::Component {
public:
    host::Label* m_name = nullptr;
    host::Label* m_messagePreview = nullptr;
    // When the latest line was sent; optional. The name's right edge moves in to nameRightWithWhen
    // while it shows.
    host::Label* m_when = nullptr;
    float nameRightWithWhen = 0;
    ::InitialControl* InitialControl = nullptr;
    host::Object* StarMark = nullptr;
    // The avatar disc and the colours it may take; each contact keeps one by its name.
    host::Image* Avatar = nullptr;
    std::vector<host::Color> AvatarColors;

    const std::string& CurrentName() const { return m_currentName; }
    bool UnfinishedMessage() const { return m_unfinishedMessage; }
    void SetUnfinishedMessage(bool unfinished) {
        m_unfinishedMessage = unfinished;
        SetFontStyle();
    }

    void SetName(const std::string& name);
    void SetMessage(const std::string& message);
    void SetWhen(const std::string& when);
    void SetFontStyle();
    void OnClick();

    // A stable pick from `count` colours for a name, the same on every run.
    static size_t ColorIndex(const std::string& name, size_t count);

private:
    std::string m_currentName;
    float m_nameRight = 0;  // the name's right inset without the time
    bool m_unfinishedMessage = false;
};
