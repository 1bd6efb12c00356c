/*
 * Stores a graphic's two colours and calls Invalidate when one really changes; setting an equal
 * value does nothing.
 */
#include "host/ui/Graphic.h"

#include "host/World.h"

namespace host {

void Graphic::SetColor(Color color) {
    if (color == m_color) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::CrossFadeColor(Color tint) {
    if (tint == m_tint) return;
    m_tint = tint;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() { Invalidate(); }

}  // namespace host
