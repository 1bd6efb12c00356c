#include "layouts/BankAppLayout.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "apps/bank/BankAppController.h"
#include "apps/bank/BankDataManager.h"
#include "apps/bank/BankOperations.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "host/ui/Mask.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "shell/Money.h"
#include "shell/RowDivider.h"
#include "shell/ShellArt.h"

using namespace LayoutKit;
using host::Object;

namespace {

constexpr float kW = 1080;  // the app window's content width
constexpr float kMargin = 32;
// 1080 - 2 * 32 = 1016; the widths inside cards and rows are worked out from this.
constexpr float kCardW = kW - 2 * kMargin;
constexpr float kRowH = 168;
// The graph: seven grid lines, six units of range; points at most 160 apart.
constexpr int kYSepCount = 7;
constexpr int kXSepCount = 6;
constexpr float kMaxXSize = 160;
// The plot leaves a gutter on the left for the zero line's caption.
constexpr float kPlotX = 112, kPlotY = 120, kPlotW = kCardW - kPlotX - 40, kPlotH = 456;
// 120 + 456 + 48 = 624, the last term being the space under the plot.
constexpr float kGraphCardH = kPlotY + kPlotH + 48;
// More rows than a playthrough writes: the balance sums only the loaded page.
constexpr int kActivitiesObtainedCount = 1000;

const host::Color kBankBase = host::Color::Hex(0x4C59D6);

Object* Line(const std::string& name, Object* parent, float x, float y, float w, float h,
             host::Color colour) {
    Object* o = Box(name, parent, x, y, w, h);
    Face(o, colour, 0, false);
    return o;
}

// The buffer fits "#", six digits and the terminator, so channels must lie in 0 to 1: a larger one
// could need a third digit and cut the text short. 0.5 becomes 127.5, rounds to 128 and prints as
// 80. Alpha is dropped.
std::string HexOf(host::Color c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)));
    return hex;
}

// The list's arrow picture: the glyph in the money colour on a faint disc of the same colour.
host::SpritePtr ArrowBadge(const std::string& glyph, host::Color colour) {
    std::string svg;
    try {
        // A failed read arrives as an exception; it is logged and turned into a null sprite, so
        // the rest of the app still gets built.
        svg = host::Storage::ReadAllText(host::Storage::AppDataPath() + "/" + ShellArt::SvgPath(glyph));
    } catch (const std::exception&) {
        host::Log::Error("Glyph not found: " + glyph);
        return nullptr;
    }
    // start is the ">" that closes the opening svg tag, which skips any XML header before it. If
    // the tag is missing, npos is passed on to the check below.
    size_t open = svg.find("<svg"), start = open == std::string::npos ? open : svg.find('>', open);
    size_t end = svg.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end < start) {
        host::Log::Error("Glyph is not an SVG picture: " + glyph);
        return nullptr;
    }
    // Only the content between the outer tags is kept, since the badge supplies its own svg
    // element. The group scales it by 96 / 88 = 1.0909, making a 48 glyph about 52.4 wide, and
    // shifts it by (96 - 52.4) / 2 = 21.8 to centre it on the disc.
    std::string inner = svg.substr(start + 1, end - start - 1);
    const std::string hex = HexOf(colour);
    // Recolours by plain text search, so only white written exactly as "#FFFFFF" changes. Stepping
    // 7 characters on skips the new value; otherwise a white replacement would be found again
    // forever.
    for (size_t at = inner.find("#FFFFFF"); at != std::string::npos; at = inner.find("#FFFFFF", at + 7))
        inner.replace(at, 7, hex);
    // A 48 glyph on an 88 disc, drawn here in a 96 box.
    std::string badge =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)svg"
        R"svg(<circle cx="48" cy="48" r="48" fill=")svg" +
        hex + R"svg(" fill-opacity="0.12"/><g transform="translate(21.8 21.8) scale(1.0909)">)svg" + inner +
        "</g></svg>";
    return host::Sprite::FromSvg(badge, "bank_" + glyph);
}

// One list entry: "Panel/Icon/IconMask/OriginalIcon" (the arrow),
// "Panel/MiddlePanel/Description/Text" (the summary) and "Panel/Amount" (the change in dollars).
Object* BuildActivity(Object* parent) {
    Object* row = Object::Create("BankActivity", parent);
    Height(row, kRowH);
    Object* panel = Object::Create("Panel", row);
    panel->transform()->Stretch();
    Object* icon = Box("Icon", panel, 32, (kRowH - 88) / 2, 88, 88);
    Object* mask = Object::Create("IconMask", icon);
    mask->transform()->Stretch();
    Face(mask, host::Color::White(), 44, false);
    mask->AddComponent<host::Mask>()->SetShowMaskGraphic(false);
    Object* original = Object::Create("OriginalIcon", mask);
    original->transform()->Stretch();
    Face(original, host::Color::White(), 0, false);

    // The amount keeps one line: its column is as wide as the widest change the bank shows, and
    // the summary takes what is left.
    auto* amount = Text("Amount", panel, "", 0, 0, 0, kRowH,
                        {40, true, Palette::TextPrimary, host::TextAlignment::Right, true});
    const float amountW = std::ceil(amount->GetPreferredValues(Money::FormatChange(-9'999'999)).x) + 8;
    amount->transform()->SetAnchoredPosition({kCardW - 40 - amountW, 0});
    amount->transform()->SetSizeDelta({amountW, kRowH});
    // The row's story date under its amount, for a story with dates.
    auto* date = Text("Date", panel, "", kCardW - 40 - amountW, 112, amountW, 40,
                      {30, false, Palette::TextSecondary, host::TextAlignment::Right, true});
    date->gameObject()->SetActive(false);
    Object* middle = Box("MiddlePanel", panel, 152, 0, kCardW - 152 - 40 - amountW, kRowH);
    Object* description = Object::Create("Description", middle);
    description->transform()->Stretch();
    auto* text = Text("Text", description, "", 0, 0, kCardW - 152 - 40 - amountW, kRowH,
                      {40, false, Palette::TextPrimary, host::TextAlignment::Left, false});
    text->SetOverflowMode(host::TextOverflowModes::Ellipsis);
    text->gameObject()->transform()->Stretch();
    row->AddComponent<RowDivider>()->divider =
        Line("Divider", row, 152, kRowH - 1.5f, kCardW - 152 - 32, 1.5f, Palette::Divider);
    return row;
}

void BuildBalanceCard(Object* page, BankOperations* bank) {
    Object* card = Object::Create("BalanceCard", page);
    Height(card, 236);
    Face(card, Palette::Surface, 28, false);
    Text("Caption", card, _("Balance"), 40, 36, 600, 48, {36, false, Palette::TextSecondary});
    bank->AmountText =
        Text("AmountText", card, "", 40, 88, kCardW - 80, 120, {96, true, Palette::TextPrimary});
}

// The plot's corners are its two markers; the line and the markers share the plot's space. The
// grid is fixed: the range always spans kYSepCount − 1 whole units, so the zero line (the top of
// StencilBox) falls on a grid line.
void BuildGraphCard(Object* page, BankOperations* bank) {
    Object* card = Object::Create("GraphCard", page);
    Height(card, kGraphCardH);
    Face(card, Palette::Surface, 28, false);
    Text("Caption", card, _("Balance over time"), 40, 36, 600, 48, {36, false, Palette::TextSecondary});

    Object* plot = Box("Plot", card, kPlotX, kPlotY, kPlotW, kPlotH);
    for (int i = 0; i < kYSepCount; ++i)
        Line("GridLine" + std::to_string(i), plot, 0, kPlotH * i / (kYSepCount - 1) - 1, kPlotW, 2,
             Palette::Surface2);

    Object* stencil = Object::Create("StencilBox", plot);
    host::RectTransform* box = stencil->transform();
    box->SetAnchors({0, 0}, {1, 0});
    box->SetPivot({0.5f, 0});
    box->SetSizeDelta({0, 0});
    Face(stencil, Palette::MoneyNegative.WithAlpha(0.06f), 0, false);
    Object* zero = Object::Create("ZeroLine", stencil);
    zero->transform()->SetAnchors({0, 1}, {1, 1});
    zero->transform()->SetPivot({0.5f, 0.5f});
    zero->transform()->SetSizeDelta({0, 3});
    Face(zero, Palette::Divider, 0, false);
    Object* zeroCaption = Object::Create("ZeroCaption", stencil);
    zeroCaption->transform()->SetAnchors({0, 1}, {0, 1});
    zeroCaption->transform()->SetPivot({1, 0.5f});
    zeroCaption->transform()->SetSizeDelta({96, 40});
    zeroCaption->transform()->SetAnchoredPosition({-16, 0});
    auto* zeroText = zeroCaption->AddComponent<host::Label>();
    zeroText->SetText(Money::Format(0));
    zeroText->SetFontSize(28);
    zeroText->SetColor(Palette::TextTertiary);
    zeroText->SetAlignment(host::TextAlignment::Right);
    zeroText->raycastTarget = false;
    bank->StencilBox = box;

    // Its pivot on the plot's pivot: the line's points and the markers' positions share one space.
    Object* line = Object::Create("GraphLine", plot);
    line->transform()->Stretch();
    line->transform()->SetPivot(plot->transform()->pivot());
    auto* polyline = line->AddComponent<host::Polyline>();
    polyline->SetColor(kBankBase);
    polyline->SetLineWidth(6);
    bank->graphLine = line;

    Object* low = Object::Create("GraphMinBound", plot);
    low->transform()->SetAnchors({0, 0}, {0, 0});
    low->transform()->SetSizeDelta({0, 0});
    Object* high = Object::Create("GraphMaxBound", plot);
    high->transform()->SetAnchors({1, 1}, {1, 1});
    high->transform()->SetSizeDelta({0, 0});
    bank->graphMinBound = low->transform();
    bank->graphMaxBound = high->transform();
    bank->maxXSize = kMaxXSize;
    bank->xSepCount = kXSepCount;
    bank->ySepCount = kYSepCount;
}

host::ScrollRect* BuildPage(Object* screen, BankOperations* bank) {
    host::ScrollRect* scroll = CardPage(screen, kMargin);
    Object* page = scroll->content->gameObject();

    BuildBalanceCard(page, bank);
    BuildGraphCard(page, bank);
    Object* activities = TitledList(page, "ActivityHeader", "Activity", "Activities");
    EmptyNote(activities, _("No activity yet"));
    bank->activityContainer = activities->transform();
    bank->activity = host::Prefab{"BankActivity", BuildActivity};
    return scroll;
}

}  // namespace

// The two arrow sprites may be null if a glyph could not be read. The screen is hidden as the last
// step, after the page has been filled.
void BuildBankApp() {
    Object* root = Object::Create("BankApp");
    auto* app = root->AddComponent<BankAppController>();
    app->SetAppInfo(AppDescriptors::Make(Utility::Bank));
    app->BankDataManager = root->AddComponent<BankDataManager>();
    auto* bank = root->AddComponent<BankOperations>();
    app->BankOperations = bank;
    app->ActivitiesObtainedCount = kActivitiesObtainedCount;
    bank->up_arrow = ArrowBadge("arrow_up", Palette::MoneyPositive);
    bank->down_arrow = ArrowBadge("arrow_down", Palette::MoneyNegative);
    bank->gainColor = Palette::MoneyPositive;
    bank->lossColor = Palette::MoneyNegative;
    bank->balanceColor = Palette::TextPrimary;

    Object* screen = AppScreen(app);
    BuildPage(screen, bank);
    HideScreenUntilWindowed(app);
}

// Only records the builder under the scene's name; nothing is created at this point.
void RegisterBankAppScene() { host::SceneManager::Register(AppDescriptors::kBankScene, BuildBankApp); }
