/*
 * Builds two overlays on the phone: a panel that lists notifications and a small hint card. Each
 * hangs from a full-size holder that carries the behaviour component and stays active, while the
 * visible child starts inactive. Group headings and rows are not made here: their builders go to
 * the shade as prefabs, together with the panel, the list and the empty note it works on.
 */
#include "layouts/NotificationShadeLayout.h"

#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/BackControl.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "notifications/BannerHint.h"
#include "notifications/NotificationShade.h"

using namespace LayoutKit;
using host::Object;

namespace {

constexpr float kW = 1080, kH = 2160;
constexpr float kTop = 96;  // below the status bar, which stays readable over the shade
constexpr float kHeaderH = 168;
constexpr float kMargin = 32;
constexpr float kCardW = kW - 2 * kMargin;

Object* BuildGroupHeader(Object* parent) {
    Object* header = Object::Create("Group", parent);
    Height(header, 96);
    Picture("Icon", header, "app_text", 8, 28, 56, 56);
    Text("Title", header, "", 84, 28, 700, 56, {38, true, Palette::TextPrimary});
    return header;
}

Object* BuildRow(Object* parent) {
    Object* row = Object::Create("Row", parent);
    // The side paddings are 40 and 190, so in a card 1016 wide the text ends at 826. The age
    // starts at 1016 - 180 = 836, which keeps long text 10 units clear of it.
    Column(row, {40, 40 + 150, 28, 28}, 0);  // room on the right for the age
    Face(row, Palette::Surface, 28, true);
    row->AddComponent<host::Button>();
    FlowText("Text", row, {38, false, Palette::TextPrimary, {}, false}, 6);
    // Placed by hand in the corner, so it has to be left out of the column, which would otherwise
    // stack it under the text.
    IgnoreLayout(Text("Age", row, "", kCardW - 40 - 140, 32, 140, 48,
                      {30, false, Palette::TextSecondary, host::TextAlignment::Right})
                     ->gameObject());
    return row;
}

}  // namespace

void BuildNotificationShade(Object* phone) {
    // The shade's keys and slides run on an object that stays active; the panel is what shows.
    Object* holder = Object::Create("NotificationShade", phone);
    holder->transform()->Stretch();
    Object* panel = Box("Panel", holder, 0, kTop, kW, kH - kTop);
    Face(panel, Palette::Background.WithAlpha(0.98f), 0, true);  // nothing below takes taps
    Object* header = Box("Header", panel, 0, 0, kW, kHeaderH);
    Text("Title", header, _("Notifications"), 48, 56, 700, 72, {56, true, Palette::TextPrimary});
    Object* close = Box("Close", header, kW - 136, 44, 112, 112);
    // Nothing of this square shows; it gives the 56-unit glyph a tap area of 112 by 112.
    close->AddComponent<host::Image>()->SetColor(host::Color::Clear());
    Picture("Glyph", close, "close", 28, 28, 56, 56, Palette::TextSecondary);
    close->AddComponent<host::BackControl>();

    Object* view = Box("List", panel, 0, kHeaderH, kW, kH - kTop - kHeaderH);
    host::ScrollRect* scroll = ScrollColumn(view, "Column", {kMargin, kMargin, 8, 96}, 20);
    // The note is a child of the same object that becomes the shade's list, so code that empties
    // the list must spare it.
    Object* empty = Object::Create("EmptyNote", scroll->content->gameObject());
    Height(empty, 120);
    Text("Text", empty, _("No notifications yet"), 0, 36, kCardW, 56,
         {38, false, Palette::TextSecondary, host::TextAlignment::Center});

    auto* shade = holder->AddComponent<NotificationShade>();
    shade->panel = panel;
    shade->list = scroll->content;
    shade->emptyNote = empty;
    shade->groupHeader = host::Prefab{"Group", BuildGroupHeader};
    shade->row = host::Prefab{"Row", BuildRow};
    // The handler looks the shade up through a Ref at each tap, so a tap after the shade is gone
    // does nothing.
    close->AddComponent<host::Button>()->onClick.AddListener([ref = host::Ref<NotificationShade>(shade)] {
        if (auto* s = ref.Get()) s->Close();
    });
    panel->SetActive(false);
}

void BuildBannerHint(Object* phone, float top) {
    Object* holder = Object::Create("BannerHint", phone);
    holder->transform()->Stretch();
    Object* card = Box("Card", holder, 48, top, kW - 96, 120);
    // The fill leaves taps to whatever lies under the card.
    Fill("Fill", card, Palette::TextPrimary.WithAlpha(0.88f), 32)->raycastTarget = false;
    Text("Text", card, _("Swipe a banner aside to put it away. Pull down from the top to see them all."), 40,
         0, kW - 96 - 80, 120, {32, false, Palette::TextOnColour, host::TextAlignment::Left, false});
    holder->AddComponent<BannerHint>()->card = card;
    card->SetActive(false);
}
