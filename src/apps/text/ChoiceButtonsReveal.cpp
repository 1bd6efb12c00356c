#include "apps/text/ChoiceButtonsReveal.h"

#include "apps/text/TextVisualizer.h"
#include "host/Math.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

void ChoiceButtonsReveal::Update() {
    if (!panel || !visualizer) return;
    const float open =
        visualizer->defaultPanelSize > 0 ? panel->rect().height / visualizer->defaultPanelSize : 0;
    const float alpha = host::Clamp01(open);
    // Taps only once the panel is nearly up, so a button cannot be hit while it is a ghost.
    const bool usable = alpha > 0.9f;
    for (host::CanvasGroup* group : buttons) {
        group->SetAlpha(alpha);
        group->blocksRaycasts = usable;
        group->interactable = usable;
    }
}
