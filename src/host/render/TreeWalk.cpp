/*
 * Converts layout rectangles to canvas space. Canvas gives the starting transform, and Child
 * derives the next from its parent's, so callers must visit parents before children. Root ordering
 * and rectangle clipping support the same walk.
 */
#include "host/render/TreeWalk.h"

#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace host {

NodeTransform NodeTransform::Canvas() { return {{0, 0}, {1, 1}, {0, 0, kCanvasWidth, kCanvasHeight}}; }

NodeTransform NodeTransform::Child(const RectTransform& child) const {
    NodeTransform n;
    n.rect = child.RectIn({rect.width, rect.height});
    Vec2 lp = child.LocalPositionIn(rect);
    n.origin = ToCanvas(lp);
    Vec3 s = child.localScale();
    n.scale = {scale.x * s.x, scale.y * s.y};
    return n;
}

Rect NodeTransform::CanvasRect() const {
    Vec2 a = ToCanvas({rect.x, rect.y}), b = ToCanvas({rect.xMax(), rect.yMax()});
    // A negative scale swaps the corners, so min and abs restore the order: corners at x 30 and 10
    // give x 10, width 20.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool NodeTransform::degenerate() const { return std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f; }

std::vector<Object*> RootsInDrawOrder() {
    std::vector<Object*> roots = World::Get().Roots();
    // Stable, so roots with equal orders keep the sequence World returned.
    std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
        auto order = [](Object* o) {
            Canvas* c = o->GetComponent<Canvas>();
            return c ? c->sortingOrder() : 0;
        };
        return order(a) < order(b);
    });
    return roots;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not overlap give zero size, never a negative one.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace host
