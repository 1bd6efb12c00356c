#pragma once
#include "host/Component.h"
#include "host/Math.h"
#include "shell/Money.h"

namespace host {
class Label;
class Object;
class RectTransform;
}  // namespace host

// The home-screen bank widget: the balance as a number and a coloured fill bar, and an arrow for
// the last change.
class PersistBankNotifi : public host::Component {
public:
    float amountInBank = 0;  // the balance last shown, in dollars for the bar
    host::Object* UpArrow = nullptr;
    host::Object* DownArrow = nullptr;
    host::RectTransform* Mask = nullptr;        // the fill, with an Image
    host::RectTransform* MaskParent = nullptr;  // the bar's full extent
    float range = 1000;                         // the balance that fills the bar completely
    host::Color Ok, Reach, Below;
    host::Label* BalanceText = nullptr;  // the balance as a number beside the bar
    host::Color TextColor;               // its colour while not negative (then it takes Below)

    void updateAmount(Money::Cents amt);
    // Colour and fill for a balance: from the middle up to +range, down to −range.
    void ShowBalance(Money::Cents balance);
    void OpenApp();

protected:
    void Start() override;

private:
    host::Routine wait4SceneLoad();
};
