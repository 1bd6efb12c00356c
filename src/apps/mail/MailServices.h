#pragma once
#include <string>

#include "shell/AudioEnum.h"

namespace host {
class ScrollRect;
}

// The mail app's few calls into the rest of the phone (sound, banners, scrolling), kept in one
// place so the views read as behaviour and each call is a no-op when its service is absent.
namespace MailServices {

void PlaySound(AudioManaging::AudioEnum sound);
// Raises the "NewEmail" banner under the situation id; false when there is no notification
// controller (and then a received e-mail makes no sound either).
bool PushNewEmailBanner(const std::string& fromWhom, const std::string& subject, int situationId);
void HideEmailBanner(int situationId);
// Normalised vertical position, 0 bottom … 1 top: set one frame later, or glided there.
void SetScroll(host::ScrollRect* scroll, float value);
void ScrollTo(host::ScrollRect* scroll, float value);

}  // namespace MailServices
