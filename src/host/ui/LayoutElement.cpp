/*
 * Answers what minimum, preferred and flexible size an object has along an axis, 0 for width and 1
 * for height. The public functions pass through Property, which asks the object's enabled
 * components for a value and lets the highest priority win; nothing is cached, so each call sees
 * the current values.
 */
#include "host/ui/LayoutElement.h"

#include <climits>

#include "host/Object.h"
#include "host/World.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace host {

void LayoutElement::OnEnable() { Invalidate(); }
void LayoutElement::OnDisable() { Invalidate(); }

namespace LayoutUtility {

namespace {

enum class Kind { Min, Preferred, Flexible };

// A LayoutElement of priority 1 that asks for 100 beats a Label that needs 250 at priority 0;
// between equal priorities the larger value wins.
float Property(const RectTransform* rect, int axis, Kind kind) {
    if (!rect || !rect->gameObject()) return 0;
    float best = 0;
    int bestPriority = INT_MIN;
    auto offer = [&](float value, int priority) {
        // An unset value must not take part, or an element that sets only a minimum would hide the
        // label's preferred size.
        if (value < 0) return;
        if (priority > bestPriority) {
            best = value, bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    };
    for (auto& owned : rect->gameObject()->components()) {
        Component* c = owned.get();
        if (!c->isActiveAndEnabled()) continue;
        // LayoutElement keeps its sizes in plain fields and does not implement ILayoutElement, so
        // it has its own branch.
        if (auto* e = dynamic_cast<LayoutElement*>(c)) {
            float v = kind == Kind::Min         ? (axis ? e->minHeight : e->minWidth)
                      : kind == Kind::Preferred ? (axis ? e->preferredHeight : e->preferredWidth)
                                                : (axis ? e->flexibleHeight : e->flexibleWidth);
            offer(v, e->layoutPriority);
        } else if (auto* l = dynamic_cast<const ILayoutElement*>(c)) {
            float v = kind == Kind::Min         ? (axis ? l->minHeight() : l->minWidth())
                      : kind == Kind::Preferred ? (axis ? l->preferredHeight() : l->preferredWidth())
                                                : (axis ? l->flexibleHeight() : l->flexibleWidth());
            offer(v, l->layoutPriority());
        } else if (auto* label = dynamic_cast<Label*>(c)) {
            if (kind == Kind::Min) offer(0, 0);
            if (kind == Kind::Preferred) offer(axis ? label->preferredHeight() : label->preferredWidth(), 0);
        } else if (auto* image = dynamic_cast<Image*>(c)) {
            if (kind == Kind::Min) offer(0, 0);
            if (kind == Kind::Preferred)
                offer(image->sprite() ? (axis ? image->sprite()->height() : image->sprite()->width()) : 0, 0);
        }
    }
    return best;
}

}  // namespace

float GetMinSize(const RectTransform* rect, int axis) { return Property(rect, axis, Kind::Min); }
float GetPreferredSize(const RectTransform* rect, int axis) {
    // The two are settled separately and may come from different components; a minimum of 120
    // lifts a preferred 80 to 120.
    return std::max(Property(rect, axis, Kind::Min), Property(rect, axis, Kind::Preferred));
}
float GetFlexibleSize(const RectTransform* rect, int axis) { return Property(rect, axis, Kind::Flexible); }

bool IgnoresLayout(const RectTransform* rect) {
    // Without an object there is nothing to lay out, so it counts as ignored.
    if (!rect || !rect->gameObject()) return true;
    for (LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>())
        if (e->isActiveAndEnabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace LayoutUtility
}  // namespace host
