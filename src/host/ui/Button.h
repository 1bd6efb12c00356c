#pragma once
#include "host/Component.h"
#include "host/Ref.h"
#include "host/input/EventSystem.h"
#include "host/ui/Event.h"
#include "host/ui/Graphic.h"

namespace host {

// The tints a button lays over its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::RGB8(200, 200, 200);
    Color disabledColor = Color::RGB8(200, 200, 200, 128);
    float colorMultiplier = 1;
};

// Calls onClick when a press and release land on it (a drag in between cancels the click).
// Per-frame states: normal; pressed while the pointer that went down on it is held; disabled
// when not interactable, here or through a CanvasGroup above.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Event<> onClick;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;

    // The graphic that gets the state tint; the Graphic on the same object unless set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Clicks it as a tap would, if it can be clicked.
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyTint();
    bool m_interactable = true;
    bool m_pressed = false;
};

}  // namespace host
