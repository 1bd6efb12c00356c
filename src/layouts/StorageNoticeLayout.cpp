/*
 * Describes the saved-game notice as a prefab: a full-screen shade and a card with a fixed title
 * and an empty message, all under a canvas of its own. The StorageNotice component on the root
 * holds the shade, the card and the message label, and is the one to fill and show them.
 */
#include "layouts/StorageNoticeLayout.h"

#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "start/StorageNotice.h"

namespace {

host::Object* BuildStorageNotice(host::Object* parent) {
    host::Object* root = host::Object::Create("StorageNotice", parent);
    root->transform()->Stretch();
    // The high sorting order puts this canvas above the page that raised it, whichever was created
    // first.
    root->AddComponent<host::Canvas>()->SetSortingOrder(1000);
    auto* notice = root->AddComponent<StorageNotice>();
    notice->shade = LayoutKit::Box("Shade", root, 0, 0, 1080, 2160);
    LayoutKit::Stretch(notice->shade);
    LayoutKit::Face(notice->shade, host::Color(0, 0, 0, 0.55f));
    notice->card = LayoutKit::Box("Card", root, 90, 520, 900, 560);
    // Built before the two texts so that it lies behind them.
    LayoutKit::Fill("Surface", notice->card, Palette::Surface, 36);
    LayoutKit::Text("Title", notice->card, _("Saved game"), 60, 48, 780, 70,
                    {.size = 48, .bold = true, .colour = Palette::TextPrimary});
    notice->text = LayoutKit::Text("Message", notice->card, "", 60, 140, 780, 380,
                                   {.size = 38, .colour = Palette::TextSecondary, .singleLine = false});
    // Shade and card are switched off but the root stays active, so the component on it can turn
    // them on.
    notice->shade->SetActive(false);
    notice->card->SetActive(false);
    return root;
}

}  // namespace

host::Prefab StorageNoticePrefab() { return host::Prefab{"StorageNotice", BuildStorageNotice}; }
