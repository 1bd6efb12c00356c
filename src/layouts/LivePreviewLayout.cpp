/*
 * Builds a dimmed, full-size shade with a titled card and an empty message label, wrapped as a
 * prefab so that the notice is made when it is needed.
 */
#include "layouts/LivePreviewLayout.h"

#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"

namespace {

host::Object* BuildNotice(host::Object* parent) {
    host::Object* root = host::Object::Create("LivePreviewNotice", parent);
    root->transform()->Stretch();
    // Its own canvas, ordered at 1001, draws above canvases with a lower order.
    root->AddComponent<host::Canvas>()->SetSortingOrder(1001);
    host::Object* shade = LayoutKit::Box("Shade", root, 0, 0, 1080, 2160);
    LayoutKit::Stretch(shade);
    // Face takes taps by default, which keeps them from the phone underneath.
    LayoutKit::Face(shade, host::Color(0, 0, 0, 0.55f));
    host::Object* card = LayoutKit::Box("Card", root, 60, 360, 960, 1100);
    LayoutKit::Fill("Surface", card, Palette::Surface, 36);
    LayoutKit::Text("Title", card, _("Story preview"), 56, 48, 848, 70,
                    {.size = 48, .bold = true, .colour = Palette::TextPrimary});
    // Starts empty and wraps from the top-left, leaving room for a list of several lines.
    LayoutKit::Text("Message", card, "", 56, 140, 848, 920,
                    {.size = 34,
                     .colour = Palette::TextSecondary,
                     .alignment = host::TextAlignment::TopLeft,
                     .singleLine = false});
    return root;
}

}  // namespace

host::Prefab LivePreviewNoticePrefab() { return host::Prefab{"LivePreviewNotice", BuildNotice}; }
