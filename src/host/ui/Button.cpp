/*
 * Keeps a button's tint in step with its state and turns pointer clicks into onClick. Update
 * reapplies the tint each time because a CanvasGroup above can change its interactable flag
 * without notifying the button. Press checks activity and interactability again at the moment of
 * the click.
 */
#include "host/ui/Button.h"

#include "host/Object.h"
#include "host/ui/Canvas.h"

namespace host {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

void Button::Update() { ApplyTint(); }

void Button::SetInteractable(bool on) {
    if (on == m_interactable) return;
    m_interactable = on;
    // Drops a held press, so switching back on does not resume the pressed tint.
    if (!on) m_pressed = false;
    ApplyTint();
}

bool Button::IsInteractable() const {
    if (!m_interactable) return false;
    for (Object* o = gameObject(); o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            // Tested after this group's own flag, so the group can still block the button itself
            // but shields it from those above.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

void Button::ApplyTint() {
    // Looked up late too: layouts often add the button before its image.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color tint = !IsInteractable() ? colors.disabledColor
                 : m_pressed       ? colors.pressedColor
                                   : colors.normalColor;
    float m = colors.colorMultiplier;
    g->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a});
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace host
