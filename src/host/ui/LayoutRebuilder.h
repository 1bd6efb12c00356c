#pragma once
#include "host/Component.h"

namespace host {

class RectTransform;

// Components that set sizes and positions in the layout pass.
class LayoutController : public Component {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Fitters size their own object and run before groups on the same object.
    virtual bool controlsSelf() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The layout pass: every active layout controller, parents before children, all horizontal
// work first and then all vertical work (so text is measured at its final width), then the
// scroll views. It runs once per frame after Update and again before drawing, and is skipped
// while nothing has changed since a pass that changed nothing.
class LayoutRebuilder {
public:
    static void RunPass();
    // The pass for one subtree, at once (for code that reads positions right after a change).
    static void ForceRebuildLayoutImmediate(RectTransform* root);

    // Bookkeeping for controllers and scroll views.
    static void Register(Component* c);
    static void Unregister(Component* c);
    static void EnsureInstalled();
};

}  // namespace host
