#pragma once
#include "host/Component.h"

namespace host {

class RectTransform;

// What a layout group asks of a child. Values below 0 mean "not set".
struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

// Overrides the sizes a layout group uses for its object. Switching the component off (or
// `ignoreLayout`) gives the object back to the group's own rules; the next layout pass uses it.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The sizes layout groups see for an object: the highest-priority source that sets a value
// wins (a LayoutElement over a layout group, a Label's or an Image's natural size); 0 if none.
namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);  // never below the minimum
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
inline float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
inline float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
inline float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
bool IgnoresLayout(const RectTransform* rect);
}  // namespace LayoutUtility

}  // namespace host
