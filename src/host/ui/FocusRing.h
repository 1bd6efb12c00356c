#pragma once
#include "host/ui/Graphic.h"

namespace host {

// A rounded outline drawn inside its rectangle: the keyboard focus's mark.
class FocusRing : public Graphic {
public:
    float thickness = 8;
    float cornerRadius = 24;
    Color inner = Color::White();  // a second ring inside the first, as thick

    void Paint(const PaintContext& ctx) override;
};

}  // namespace host
