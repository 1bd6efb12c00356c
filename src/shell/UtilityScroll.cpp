#include <cmath>

#include "host/Instance.h"
#include "host/Ref.h"
#include "host/Time.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "shell/Utility.h"
#include "shell/ViewController.h"

namespace {

host::Routine SetScrollLater(host::Ref<host::ScrollRect> scroll, float value) {
    co_await host::NextFrame();
    if (host::ScrollRect* s = scroll.Get()) s->SetVerticalNormalizedPosition(value);
}

host::Routine GlideScroll(host::Ref<host::ScrollRect> scroll, float value) {
    co_await host::NextFrame();
    while (true) {
        host::ScrollRect* s = scroll.Get();
        if (!s) co_return;
        // Compared on the value written, not read back: content shorter than its viewport clamps
        // the read value and would never arrive.
        float position =
            host::Lerp(s->verticalNormalizedPosition(), value, host::Clamp01(host::Time::deltaTime * 15));
        s->SetVerticalNormalizedPosition(position);
        if (std::fabs(position - value) < 0.002f) {
            Utility::SetScroll(s, value);
            co_return;
        }
        co_await host::NextFrame();
    }
}

}  // namespace

void Utility::SetScroll(host::ScrollRect* scroll, float value) {
    if (!scroll) return;
    // Without the window controller there is nothing to carry the routine; set it at once.
    ViewController* window = host::Find<ViewController>();
    if (!window) {
        scroll->SetVerticalNormalizedPosition(value);
        return;
    }
    window->StartRoutine(SetScrollLater(scroll, value));
}

void Utility::ScrollTo(host::ScrollRect* scroll, float value) {
    if (!scroll) return;
    ViewController* window = host::Find<ViewController>();
    if (!window) {
        scroll->SetVerticalNormalizedPosition(value);
        return;
    }
    window->StartRoutine(GlideScroll(scroll, value));
}
