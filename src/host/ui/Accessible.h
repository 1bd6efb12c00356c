#pragma once
#include <string>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

class Object;

// What a screen reader says about a control: "Reply 1 of 2: I can cover it. Button." Without
// one, a control is named by the labels inside it and called a button.
class Accessible : public Component {
public:
    std::string name;    // replaces the labels' text when set
    std::string prefix;  // said before the name ("Reply 1 of 2: ")
    std::string role = "Button";
    std::string state;  // "Selected", "Off"…

    // The plain text of every active label under `object`, in tree order, joined by ". ";
    // a multi-line label's lines are joined by " / ".
    static std::string LabelsText(const Object* object);
    // The same for the labels of `object` that show inside the canvas rectangle `view`.
    static std::string LabelsTextIn(const Object* object, const Rect& view);
    // Name, role and state of `object` as one sentence.
    static std::string Describe(const Object* object);
};

}  // namespace host
