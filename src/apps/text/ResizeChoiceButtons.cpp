/*
 * Turns screen fractions into sizes for the reply panel and its buttons, then records the open
 * panel height that ChoiceButtonsReveal divides by. Start sizes the object it sits on; on the
 * panel, SetPanelHeight then waits for the frame's end, measures the first button and closes the
 * panel to zero.
 */
#include "apps/text/ResizeChoiceButtons.h"

#include <cmath>

#include "apps/text/TextAppController.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "shell/ScreenFitting.h"

void ResizeChoiceButtons::Start() {
    host::RectTransform* group = transform()->parent();
    // Counts the buttons plus the panel: two buttons give n = 3.
    const int n = int(group->gameObject()->childCount());
    const host::RectTransform* screen = group->parent() ? group->parent()->parent() : nullptr;
    const host::Rect area = screen ? screen->rect() : group->rect();
    const float W = area.width, H = area.height;

    // The fractions are overwritten in place, so this may run only once per object.
    marginSize = W * marginSize;
    maxHeight = H * maxHeight;
    minHeight = H * minHeight;
    // The n − 1 buttons share the width with n margins.
    const float bw = n > 1 ? (W - marginSize * float(n)) / float(n - 1) : W - 2 * marginSize;
    // On 1080 by 2160 with n = 3 the margin is 43.2, bw is (1080 - 129.6) / 2 = 475.2, and h is
    // clamped down to 162.
    const float h = host::Clamp(bw, minHeight, maxHeight);

    if (button) {
        transform()->SetLocalPosition(
            {bw * float(index) - W * 0.5f + marginSize * float(index + 1), marginSize - H * 0.5f, 0});
        transform()->SetWidth(bw);
        transform()->SetHeight(h);
        if (gameObject()->childCount() > 0)
            if (auto* label = gameObject()->GetChild(0)->GetComponent<host::Label>())
                label->SetFontSizeMax(std::trunc(W * label->fontSize() / defaultWidth));
    } else {
        transform()->SetHeight(h);
        // On the resizer, not here, so the measurement survives this panel's routines ending.
        if (PanelResizer* resizer = host::Find<PanelResizer>())
            resizer->StartRoutine(SetPanelHeight());
        else
            StartRoutine(SetPanelHeight());
    }
}

void ResizeChoiceButtons::OnEnable() { StartRoutine(SetPanelHeight()); }

host::Routine ResizeChoiceButtons::SetPanelHeight() {
    // Lets button heights set by Start in this frame take effect before one is measured.
    co_await host::EndOfFrame();
    // Decided here rather than in OnEnable, which can run before the layout has set `button`.
    if (button) co_return;
    TextAppController* app = host::Find<TextAppController>();
    if (app && app->TextViewController && app->TextProg() && app->TextProg()->textVisualizer) {
        host::Object* group = gameObject()->parent();
        // Child 0 is the panel, so child 1 is the first button; 162 high with a margin of 43.2
        // gives an open size of 205.2.
        if (group && group->childCount() > 1)
            app->TextProg()->textVisualizer->defaultPanelSize =
                group->GetChild(1)->transform()->rect().height + marginSize;
    }
    transform()->SetHeight(0);
    co_await host::NextFrame();
}
