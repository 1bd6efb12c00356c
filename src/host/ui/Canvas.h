#pragma once
#include "host/Component.h"
#include "host/World.h"

namespace host {

// Marks a root of the screen. Roots draw in ascending sortingOrder, then in creation order;
// a root without a Canvas draws as if its order were 0.
class Canvas : public Component {
public:
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) {
        if (order == m_sortingOrder) return;
        m_sortingOrder = order;
        Invalidate();
    }

private:
    int m_sortingOrder = 0;
};

// Fades a subtree and decides whether it takes taps. The alphas of nested groups multiply.
class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha) {
        if (alpha == m_alpha) return;
        m_alpha = alpha;
        Invalidate();
    }
    // Off: buttons below stop reacting (they also show their disabled tint).
    bool interactable = true;
    // Off: raycasts pass through the subtree to whatever lies beneath.
    bool blocksRaycasts = true;
    // On: groups above this one no longer count.
    bool ignoreParentGroups = false;

private:
    float m_alpha = 1;
};

}  // namespace host
