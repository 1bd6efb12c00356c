/*
 * Shows the profile's balance on the home screen and follows it through BankOperations. A routine
 * waits for BankOperations to exist, subscribes to its amount updates and draws the first balance.
 * Each update carries the change, which only chooses the arrow; the balance itself is read afresh
 * from the profile.
 */
#include "apps/bank/PersistBankNotifi.h"

#include <algorithm>
#include <cmath>

#include "apps/bank/BankOperations.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "shell/Money.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"
#include "story/Profile.h"

void PersistBankNotifi::Start() {
    StartRoutine(wait4SceneLoad());
    if (UpArrow) UpArrow->SetActive(false);
    if (DownArrow) DownArrow->SetActive(false);
}

host::Routine PersistBankNotifi::wait4SceneLoad() {
    while (!host::Find<BankOperations>()) co_await host::NextFrame();
    // The callback holds a Ref instead of a bare pointer because the widget never unsubscribes;
    // once the Ref yields null, the call does nothing.
    host::Require<BankOperations>().OnBankAmountUpdated.push_back(
        [self = host::Ref<PersistBankNotifi>(this)](Money::Cents amt) {
            if (PersistBankNotifi* widget = self.Get()) widget->updateAmount(amt);
        });
    // A change of 0 draws the current balance with both arrows hidden.
    updateAmount(0);
}

void PersistBankNotifi::updateAmount(Money::Cents amt) {
    if (UpArrow) UpArrow->SetActive(amt > 0);
    if (DownArrow) DownArrow->SetActive(amt < 0);
    const Profile* profile = host::Find<Profile>();
    ShowBalance(profile ? profile->getAmountInBank() : 0);
}

void PersistBankNotifi::ShowBalance(Money::Cents balance) {
    amountInBank = float(Money::Dollars(balance));
    if (BalanceText) {
        BalanceText->SetText(Money::Format(balance));
        BalanceText->SetColor(balance < 0 ? Below : TextColor);
    }
    if (!Mask) return;
    if (auto* image = Mask->gameObject()->GetComponent<host::Image>())
        image->SetColor(amountInBank < 0 ? Below : amountInBank > 0 ? Reach : Ok);
    // The fill stands on the zero tick at the bar's middle: up for money, down for debt, its
    // length in proportion up to ±range, where the bar is full.
    if (!MaskParent || range <= 0) return;
    // With a bar 200 high and range 1000, half is 100. A balance of 250 gives length 25 at y 100,
    // -250 gives length 25 at y 75, and 5000 is capped at length 100.
    const float half = MaskParent->rect().height / 2;
    const float length = half * std::min(1.f, std::abs(amountInBank) / range);
    Mask->SetAnchoredPosition({Mask->anchoredPosition().x, amountInBank < 0 ? half - length : half});
    Mask->SetHeight(length);
}

void PersistBankNotifi::OpenApp() {
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    if (ViewController* window = host::Find<ViewController>()) window->OpenApp(Utility::Bank);
}
