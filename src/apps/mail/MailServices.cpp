/*
 * Forwards the mail app's requests to the shell helpers and the notification controller. A
 * banner's key is its situation id as text, so the push and the later hide must build it the same
 * way: thread 12 is pushed and hidden as "12".
 */
#include "apps/mail/MailServices.h"

#include "host/Instance.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/NewEmail_1.h"
#include "shell/ShellArt.h"
#include "shell/Utility.h"

void MailServices::PlaySound(AudioManaging::AudioEnum sound) { ShellArt::PlaySound(sound); }

bool MailServices::PushNewEmailBanner(const std::string& fromWhom, const std::string& subject,
                                      int situationId) {
    NotificationController* controller = host::Find<NotificationController>();
    if (!controller) return false;
    // Without a data instance no banner is pushed, yet the result is still true: it reports that a
    // controller exists, not that a banner went up.
    if (auto email = controller->CreateDataInstance<NewEmail_1_NotificationData>(Utility::Mail)) {
        email->FromWhom = fromWhom;
        email->Subject = subject;
        controller->PushNotification(*email, std::to_string(situationId));
    }
    return true;
}

void MailServices::HideEmailBanner(int situationId) {
    if (NotificationController* banners = host::Find<NotificationController>())
        banners->HideNotification(Utility::Mail, std::to_string(situationId));
}

void MailServices::SetScroll(host::ScrollRect* scroll, float value) { Utility::SetScroll(scroll, value); }

void MailServices::ScrollTo(host::ScrollRect* scroll, float value) { Utility::ScrollTo(scroll, value); }
