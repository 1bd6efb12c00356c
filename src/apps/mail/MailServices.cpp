#include "apps/mail/MailServices.h"

#include <cmath>
#include <memory>

#include "host/Math.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/Time.h"
#include "host/ui/ScrollRect.h"
#include "shell/ShellArt.h"
#include "shell/Utility.h"
#include "shell/ViewController.h"

// FIXME: drop the guard once the banners have landed for good.
#if __has_include("notifications/NotificationController.h")
#include "notifications/NotificationController.h"
#include "notifications/templates/NewEmail_1.h"
#define KEELSTONE_MAIL_HAS_BANNERS 1
#endif

namespace {

// The shell's scroll helpers run on the window controller so the window's off-and-on while it
// slides does not end them. Until Utility offers them, the same routines run from here.
host::Routine SetScrollLater(host::Ref<host::ScrollRect> scroll, float value) {
    co_await host::NextFrame();
    if (host::ScrollRect* s = scroll.Get()) s->SetVerticalNormalizedPosition(value);
}

host::Routine GlideScroll(host::Ref<host::ScrollRect> scroll, float value) {
    co_await host::NextFrame();
    while (host::ScrollRect* s = scroll.Get()) {
        float position =
            host::Lerp(s->verticalNormalizedPosition(), value, host::Clamp01(host::Time::deltaTime * 15));
        s->SetVerticalNormalizedPosition(position);
        if (std::abs(position - value) < 0.002f) {
            MailServices::SetScroll(s, value);
            co_return;
        }
        co_await host::NextFrame();
    }
}

template <class U = Utility>
void SetScrollVia(host::ScrollRect* scroll, float value) {
    if constexpr (requires { U::SetScroll(scroll, value); }) {
        U::SetScroll(scroll, value);
    } else if (ViewController::Instance) {
        ViewController::Instance->StartRoutine(SetScrollLater(scroll, value));
    } else {
        scroll->SetVerticalNormalizedPosition(value);
    }
}

template <class U = Utility>
void ScrollToVia(host::ScrollRect* scroll, float value) {
    if constexpr (requires { U::ScrollTo(scroll, value); }) {
        U::ScrollTo(scroll, value);
    } else if (ViewController::Instance) {
        ViewController::Instance->StartRoutine(GlideScroll(scroll, value));
    } else {
        scroll->SetVerticalNormalizedPosition(value);
    }
}

}  // namespace

void MailServices::PlaySound(AudioManaging::AudioEnum sound) { ShellArt::PlaySound(sound); }

bool MailServices::PushNewEmailBanner([[maybe_unused]] const std::string& fromWhom,
                                      [[maybe_unused]] const std::string& subject,
                                      [[maybe_unused]] int situationId) {
#ifndef KEELSTONE_MAIL_HAS_BANNERS
    return false;
#else
    NotificationController* controller = NotificationController::Instance;
    if (!controller) return false;
    auto data = controller->CreateDataInstance(Utility::Mail, "NewEmail");
    if (auto* email = dynamic_cast<NewEmail_1_NotificationData*>(data.get())) {
        email->FromWhom = fromWhom;
        email->Subject = subject;
    }
    if (data) controller->PushNotification(*data, std::to_string(situationId));
    return true;
#endif
}

void MailServices::HideEmailBanner([[maybe_unused]] int situationId) {
#ifdef KEELSTONE_MAIL_HAS_BANNERS
    if (NotificationController::Instance)
        NotificationController::Instance->HideNotification(Utility::Mail, std::to_string(situationId));
#endif
}

void MailServices::SetScroll(host::ScrollRect* scroll, float value) {
    if (scroll) SetScrollVia(scroll, value);
}

void MailServices::ScrollTo(host::ScrollRect* scroll, float value) {
    if (scroll) ScrollToVia(scroll, value);
}
