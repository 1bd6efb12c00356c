#pragma once

namespace host {
class Object;
}

// The notification shade over the whole phone and the first-time banner hint under the stack.
void BuildNotificationShade(host::Object* phone);
// `top` is where the hint card's top edge sits, from the screen's top.
void BuildBannerHint(host::Object* phone, float top);
