#pragma once
#include <functional>

#include "host/Component.h"

namespace host {
class Label;
class Object;
class RectTransform;
}  // namespace host

// A count of what waits, drawn as a pill over an icon or a back control: hidden at 0, widened for
// two digits, "99+" beyond. It asks its source every frame and redraws only on a change.
class UnreadBadge : public host::Component {
public:
    std::function<int()> Count;  // set in the layout
    host::Object* Pill = nullptr;
    host::Label* Number = nullptr;
    float width = 64;          // of the pill with one digit
    float widthPerExtra = 22;  // added for each further character

    int Shown() const { return m_shown; }

    // What the pill says for a count.
    static std::string Text(int count);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(int count);
    int m_shown = -1;
};
