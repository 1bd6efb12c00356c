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
    auto data = controller->CreateDataInstance(Utility::Mail, "NewEmail");
    if (auto* email = dynamic_cast<NewEmail_1_NotificationData*>(data.get())) {
        email->FromWhom = fromWhom;
        email->Subject = subject;
    }
    if (data) controller->PushNotification(*data, std::to_string(situationId));
    return true;
}

void MailServices::HideEmailBanner(int situationId) {
    if (NotificationController* banners = host::Find<NotificationController>())
        banners->HideNotification(Utility::Mail, std::to_string(situationId));
}

void MailServices::SetScroll(host::ScrollRect* scroll, float value) { Utility::SetScroll(scroll, value); }

void MailServices::ScrollTo(host::ScrollRect* scroll, float value) { Utility::ScrollTo(scroll, value); }
