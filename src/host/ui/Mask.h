#pragma once
#include "host/Component.h"
#include "host/World.h"

namespace host {

// Clips everything below its object to its rectangle (with the corner radius of an Image on the
// same object), for drawing and for taps alike.
class Mask : public Component {
public:
    // Off: the object's own graphic is not drawn; it only shapes the clip.
    bool showMaskGraphic() const { return m_show; }
    void SetShowMaskGraphic(bool show) {
        if (show == m_show) return;
        m_show = show;
        Invalidate();
    }

protected:
    void OnEnable() override { Invalidate(); }
    void OnDisable() override { Invalidate(); }

private:
    bool m_show = true;
};

// The plain rectangular clip; its object's graphic always shows.
class RectMask2D : public Mask {};

}  // namespace host
