#pragma once
#include <vector>

#include "host/Math.h"

namespace host {

class Object;
class RectTransform;

// An object's placement on the canvas, computed top down: canvas = origin + scale * local.
struct NodeTransform {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Rect rect{0, 0, 0, 0};  // the object's own rectangle in its local space

    static NodeTransform Canvas();
    NodeTransform Child(const RectTransform& child) const;
    Vec2 ToCanvas(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    Rect CanvasRect() const;
    bool degenerate() const;
};

// Roots in the order they draw: Canvas sortingOrder, then creation order.
std::vector<Object*> RootsInDrawOrder();

Rect Intersect(const Rect& a, const Rect& b);

}  // namespace host
