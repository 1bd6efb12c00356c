#pragma once
#include "host/ui/Graphic.h"
#include "host/ui/Sprite.h"

namespace host {

// A picture tinted by `color`, or, without a sprite, a plain rectangle of `color` (rounded when
// cornerRadius is set).
class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite);
    // Keeps the picture's proportions inside the rectangle (centred) instead of stretching.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);
    float cornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(float radius);
    // Makes the rectangle the picture's natural size.
    void SetNativeSize();

    void Paint(const PaintContext& ctx) override;

private:
    SpritePtr m_sprite;
    bool m_preserveAspect = false;
    float m_cornerRadius = 0;
};

}  // namespace host
