/*
 * Builds the start scene in code: a front page with continue and new game, a choosing panel laid
 * over it, and an information sheet inside that panel. The builders create objects and store the
 * ones that change later in fields of one StartingPageControl, which the tap handlers call back
 * into. That control therefore has to exist before the builders run. Parts whose content depends
 * on the saved game or on the chosen book are built empty or switched off, for the control to fill
 * in. Within a parent, later children lie over earlier ones, so the order of the calls is also the
 * drawing order.
 */
#include "layouts/StartLayout.h"

#include <string>

#include "host/Camera.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/Accessible.h"
#include "host/ui/BackControl.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "layouts/StartLayoutParts.h"
#include "layouts/StorageNoticeLayout.h"
#include "shell/MoreBelowHint.h"
#include "shell/PlayerKeys.h"
#include "shell/Reading.h"
#include "shell/StatusClock.h"
#include "start/BookSwipe.h"
#include "start/ButtonControl.h"
#include "start/StartingModule.h"
#include "start/StartingPageControl.h"
#include "story/ProfileInfo.h"

using namespace LayoutKit;
using host::Object;
using StartLayoutParts::ColumnDivider;
using StartLayoutParts::PillButton;

// Handed to the control as it stands in BuildChoosingPanel, together with the play-again text; the
// instruction label itself is built empty.
const char* const kFirstPlayInstruction =
    M_("Choose the person whose phone you will hold. You will read their messages, answer their mail "
       "and watch their money, and every reply will be yours.");
const char* const kShippedBookTitle = M_("Keelstone’s own lives");
const char* const kPlayAgainInstruction =
    M_("Choose someone to begin a new story. Starting again sets the game you are playing aside for good.");

namespace {

// Positions on this page are in units of a 1080 by 2160 screen, measured from the top left corner
// wherever Box, Text or Picture places something.
constexpr float kW = 1080, kH = 2160;
// Taken off both sides, it leaves 1080 - 96 = 984 for the list of lives and its cards.
constexpr float kMargin = 48;
// The top of the lives, below their book's title.
constexpr float kListTop = 716;

// The information panel: a sheet from below whose top stops this far from the top of the
// screen. It reaches past the bottom edge so its rounded corners there never show.
constexpr float kSheetTop = 280, kSheetOverhang = 60;
// 2160 - 280 + 60 = 1940, of which 1880 shows when the sheet is up.
constexpr float kSheetH = kH - kSheetTop + kSheetOverhang;
// Nothing here moves the sheet; BuildInfoPanel passes both values to the page's control along with
// the sheet's transform.
constexpr float kSheetLerpSpeed = 10, kSheetLerpThreshold = 0.997f;

const host::Color kShade = host::Color::Hex(0x0B1220, 0.45f);
const host::Color kSoftWhite = host::Color::Hex(0xFFFFFF, 0.86f);

// Makes the objects without a picture: camera, starting module and key handling under one root,
// and the profile holder under another.
void BuildSystems() {
    Object* systems = Object::Create("Systems");
    Object::Create("MainCamera", systems)->AddComponent<host::Camera>()->isMain = true;
    Object::Create("StartingModule", systems)->AddComponent<StartingModule>();
    Object::Create("PlayerKeys", systems)->AddComponent<PlayerKeys>();
    // A root of its own: the holder keeps its whole root alive into the phone.
    Object::Create("ProfileInfo")->AddComponent<ProfileInfo>();
}

// White over the wallpaper, dark over the choosing panel.
void BuildStatusBar(Object* page, host::Color ink) {
    // Called once for the front page and once for the choosing panel, because that panel covers
    // the first bar and needs dark ink on its light face. Each bar has its own clock.
    Object* bar = Box("StatusBar", page, 0, 0, kW, 96);
    auto* clock = bar->AddComponent<StatusClock>();
    // The label starts empty and is handed to the clock, which needs it to show the time.
    clock->label = Text("Time", bar, "", 72, 24, 300, 56, {44, true, ink});
    Picture("Signal", bar, "signal", 824, 38, 40, 31, ink);
    Picture("Wifi", bar, "wifi", 884, 38, 40, 31, ink);
    Picture("Battery", bar, "battery", 944, 36, 64, 32, ink);
}

// The first screen: the title over the wallpaper, continue and new game.
void BuildFrontPage(Object* page, StartingPageControl* control) {
    // White is a neutral tint, so the wallpaper keeps its own colours. It has to come first: the
    // dimming layer and the texts are later children and lie over it.
    auto* wallpaper = Fill("Wallpaper", page, host::Color::White());
    wallpaper->SetSprite(host::Sprite::Load("svg/wallpaper.svg"));
    Fill("Dim", page, host::Color::Hex(0x0B1220, 0.18f));
    BuildStatusBar(page, Palette::TextOnColour);

    Text("Title", page, "Keelstone", 0, 520, kW, 170,
         {140, true, Palette::TextOnColour, host::TextAlignment::Center});
    Text("Tagline", page, _("Hold someone’s life in your hands."), 96, 700, kW - 192, 120,
         {48, false, kSoftWhite, host::TextAlignment::Center, false});

    // It ends at 1632 + 144 = 1776, which leaves 32 above the New game button at 1808.
    Object* proceed = PillButton("ContinueButton", page, 96, 1632, kW - 192, 144, Palette::Surface,
                                 Palette::TextPrimary, "Continue", 50);
    OnTap<StartingPageControl>(proceed, control, [](StartingPageControl* c) { c->Proceed(); });
    control->ContinueButton = proceed;
    // The caption is looked up by name, so this relies on PillButton calling its text child
    // "Caption". NewGameCaption below relies on the same name.
    control->ContinueCaption = proceed->Find("Caption")->GetComponent<host::Label>();

    // In the continue control's place when the saved game's story pack is gone or changed.
    control->ContinueNote = Text("ContinueNote", page, "", 96, 1520, kW - 192, 260,
                                 {38, false, Palette::TextOnColour, host::TextAlignment::Center, false});
    // The note spans 1520 to 1780 and so covers the band of the continue button at 1632 to 1776.
    // The two must not show together, and the note starts hidden.
    control->ContinueNote->gameObject()->SetActive(false);

    Object* fresh = PillButton("NewGameButton", page, 96, 1808, kW - 192, 144, Palette::Accent,
                               Palette::TextOnColour, _("New game"), 50);
    OnTap<StartingPageControl>(fresh, control, [](StartingPageControl* c) { c->GoToProfileChoosingPage(); });
    control->NewGameCaption = fresh->Find("Caption")->GetComponent<host::Label>();

    Text("Footnote", page, _("Your story saves itself as you go."), 0, 2010, kW, 56,
         {34, false, kSoftWhite, host::TextAlignment::Center});
}

// Builds one card of the list. Cards are 168 high and 192 apart, so there is a gap of 24: index 2
// starts at 384 and ends at 552. Name and colours are not known yet; the card's ButtonControl is
// returned so that the page's control can fill it later.
ButtonControl* BuildProfileButton(Object* list, int index) {
    Object* card =
        Box("ProfileButton" + std::to_string(index), list, 0, index * 192.f, kW - 2 * kMargin, 168);
    host::Image* face = Face(card, Palette::Surface, 28);
    auto* control = card->AddComponent<ButtonControl>();
    // The profile colours are light; the names are large text.
    control->face = Palette::Surface;
    control->minContrast = 4.5f;
    auto* button = OnTap<ButtonControl>(card, control, [](ButtonControl* b) { b->OnClick(); });
    // The button's state colours tint this graphic, so the clear disabled colour below hides the
    // card's face. The name is a separate label and stays unseen because it is empty.
    button->targetGraphic = host::Ref<host::Graphic>(face);
    // A button that no profile fills stays out of sight until one does.
    button->colors.disabledColor = host::Color::Clear();
    button->colors.pressedColor = host::Color::Hex(0xE8ECF1);
    // Switching the button off is what brings the clear colour into play. The object stays active,
    // so the card keeps its place in the list.
    button->SetInteractable(false);
    Text("Name", card, "", 56, 0, kW - 2 * kMargin - 112, 168, {54, true, Palette::TextPrimary});
    return control;
}

// Over the bottom of the panel's texts while more of them lies below: a fade and a small chip.
void BuildMoreBelowHint(Object* view, host::ScrollRect* scroll) {
    // Anchored to the bottom edge of the view at full width, so it stays put while the text
    // scrolls beneath it. It is a child of the view and not of the scrolled column, or it would
    // move away with the text.
    Object* hint = Object::Create("MoreBelow", view);
    hint->transform()->SetAnchors({0, 0}, {1, 0});
    hint->transform()->SetPivot({0.5f, 0});
    hint->transform()->SetSizeDelta({0, 96});
    auto* fade = hint->AddComponent<host::Image>();
    // The gradient runs from transparent at the top to solid white at the bottom. It does not vary
    // from left to right, so a picture 8 wide can be stretched across the panel without showing
    // it.
    fade->SetSprite(host::Sprite::FromSvg(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="96"><defs>)svg"
        R"svg(<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" )svg"
        R"svg(stop-opacity="0"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient></defs>)svg"
        R"svg(<rect width="8" height="96" fill="url(#f)"/></svg>)svg",
        "more_below_fade"));
    // Without this the fade would catch drags that start over the lowest lines, and the text could
    // not be scrolled from there.
    fade->raycastTarget = false;
    Object* chip = Box("Chip", hint, kW / 2 - 130, 32, 260, 56);
    Face(chip, Palette::Surface2, 28, false);
    Text("Caption", chip, _("More below"), 0, 0, 260, 56,
         {30, true, Palette::TextSecondary, host::TextAlignment::Center});
    // The component sits on the view and not on the hint, because the hint gets switched off and
    // could not be relied on to bring itself back.
    auto* more = view->AddComponent<MoreBelowHint>();
    more->scroll = scroll;
    more->hint = hint;
    hint->SetActive(false);
}

// Builds the sheet in its open position. It hangs from the bottom edge, lowered by 60, so its top
// is 1940 - 60 = 1880 above the bottom, which is 280 from the top of the screen.
void BuildInfoPanel(Object* choosing, StartingPageControl* control) {
    Object* sheet = Object::Create("InfoPanel", choosing);
    sheet->AddComponent<host::Modal>();
    host::RectTransform* rt = sheet->transform();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, kSheetH});
    rt->SetAnchoredPosition({0, -kSheetOverhang});
    Face(sheet, Palette::Surface, 48);

    // Dims what lies above the sheet and moves with it; a tap there dismisses the sheet.
    Object* shade = Object::Create("Shade", sheet);
    // Anchored to the sheet's top edge and growing upwards from it. Its height of 2160 + 60 = 2220
    // is more than a full screen, so it still covers everything above while the sheet is low down.
    shade->transform()->SetAnchors({0, 1}, {1, 1});
    shade->transform()->SetPivot({0.5f, 0});
    shade->transform()->SetSizeDelta({0, kH + kSheetOverhang});
    Face(shade, kShade);
    shade->AddComponent<host::Backdrop>();
    OnTap<StartingPageControl>(shade, control, [](StartingPageControl* c) { c->HideProfileInfo(); });

    Face(Box("Grabber", sheet, kW / 2 - 60, 24, 120, 12), Palette::Surface2, 6, false);
    control->InfoTitle = Text("InfoTitle", sheet, "", 56, 64, kW - 112, 96, {68, true, Palette::TextPrimary});

    constexpr float kBodyTop = 176, kButtonsH = 360;
    // The height is 1940 - 60 - 176 - 360 = 1344, so the text area ends at 176 + 1344 = 1520,
    // exactly where the strip with the buttons begins.
    Object* view = Box("Details", sheet, 0, kBodyTop, kW, kSheetH - kSheetOverhang - kBodyTop - kButtonsH);
    host::ScrollRect* scroll = ScrollColumn(view, "Column", {56, 56, 8, 40}, 0);
    Object* column = scroll->content->gameObject();
    // The closing false turns singleLine off, so the long texts wrap; the empty braces keep the
    // default alignment.
    const TextStyle body{42, false, Palette::TextPrimary, {}, false};
    control->BasicInfo = FlowText("BasicInfo", column, body, 12);
    ColumnDivider(column, 28, 32);
    control->GoalnChallenge = FlowText("GoalnChallenge", column, body, 12);
    // The control gets the scroll view as well as the labels, since one sheet serves all the lives
    // and its scroll position outlasts a change of text.
    control->InfoScroll = scroll;
    BuildMoreBelowHint(view, scroll);

    // This gives 1520. Confirm then spans 1544 to 1688 and dismiss 1712 to 1840, which leaves 40
    // above the edge of the screen.
    const float buttonsTop = kSheetH - kSheetOverhang - kButtonsH;
    Object* confirm = PillButton("ConfirmButton", sheet, 56, buttonsTop + 24, kW - 112, 144, Palette::Accent,
                                 Palette::TextOnColour, _("Live this life"), 50);
    OnTap<StartingPageControl>(confirm, control, [](StartingPageControl* c) { c->OnSelect(); });
    Object* dismiss = PillButton("DismissButton", sheet, 56, buttonsTop + 192, kW - 112, 128,
                                 Palette::Surface2, Palette::Accent, _("Choose someone else"), 44);
    // The same call as a tap on the shade, so both ways of dismissing the sheet behave alike.
    OnTap<StartingPageControl>(dismiss, control, [](StartingPageControl* c) { c->HideProfileInfo(); });
    dismiss->AddComponent<host::BackControl>();

    control->ContentPanel = rt;
    control->m_lerpSpeed = kSheetLerpSpeed;
    control->m_lerpThreshold = kSheetLerpThreshold;
}

// The lives come in books: the shipped ones, then each story pack's. Above them the book's title
// between the arrows that turn to the books beside it.
void BuildBookHeader(Object* choosing, StartingPageControl* control) {
    control->ShippedBookTitle = kShippedBookTitle;
    // The title spans 176 to 904. The arrows take 48 to 144 and 936 to 1032, so 32 stays free on
    // either side of it.
    control->BookTitle = Text("BookTitle", choosing, "", 176, kListTop - 96, kW - 352, 80,
                              {46, true, Palette::TextPrimary, host::TextAlignment::Center});
    control->BookTitleColour = Palette::TextPrimary;
    control->BookTitleGreyed = Palette::TextTertiary;
    // Builds one arrow button. The glyph is a picture without words, so the spoken name is given
    // separately. The sign of delta picks one of two handlers with the step written out, because
    // the handlers capture nothing and could not carry delta themselves.
    auto arrow = [&](const char* name, const char* glyph, float x, const std::string& said, int delta) {
        Object* button = Box(name, choosing, x, kListTop - 104, 96, 96);
        Face(button, Palette::Surface2, 48);
        Picture("Glyph", button, glyph, 24, 24, 48, 48, Palette::Accent);
        button->AddComponent<host::Accessible>()->name = said;
        if (delta < 0)
            OnTap<StartingPageControl>(button, control, [](StartingPageControl* c) { c->TurnBook(-1); });
        else
            OnTap<StartingPageControl>(button, control, [](StartingPageControl* c) { c->TurnBook(1); });
        // Hidden at first; whether there is a book on that side is not known while the scene is
        // being built.
        button->SetActive(false);
        return button;
    };
    control->PreviousBook = arrow("PreviousBook", "back", kMargin, _("Previous book of lives"), -1);
    control->NextBook = arrow("NextBook", "chevron_right", kW - kMargin - 96, _("Next book of lives"), 1);
}

// Profiles to choose from, over the front page; the information panel slides up inside it.
void BuildChoosingPanel(Object* page, StartingPageControl* control) {
    // Stretched over the whole page with a face of its own, so once it is switched on it covers
    // the front page, which does not need to be switched off.
    Object* choosing = Object::Create("ChoosingPanel", page);
    choosing->transform()->Stretch();
    Face(choosing, Palette::Background);
    BuildStatusBar(choosing, Palette::TextPrimary);

    Object* back = Box("Back", choosing, 16, 112, 112, 112);
    // A clear face draws nothing but still takes taps, so the whole square of 112 responds and not
    // just the glyph of 48 inside it.
    Face(back, host::Color::Clear());
    Picture("Glyph", back, BackGlyph(), 32, 32, 48, 48, Palette::Accent);
    OnTap<StartingPageControl>(back, control, [](StartingPageControl* c) { c->GoToContinuePage(); });
    back->AddComponent<host::BackControl>();

    Text("Title", choosing, _("Choose a life"), kMargin, 244, kW - 2 * kMargin, 96,
         {72, true, Palette::TextPrimary});
    control->ChoosingPanelInstruction =
        Text("Instruction", choosing, "", kMargin, 356, kW - 2 * kMargin, 180,
             {42, false, Palette::TextSecondary, host::TextAlignment::TopLeft, false});
    control->ChoosingPanelInstruction->SetLineSpacing(8);
    control->FirstPlayInstruction = kFirstPlayInstruction;
    control->PlayAgainInstruction = kPlayAgainInstruction;

    BuildBookHeader(choosing, control);
    // Six buttons at 192 each make it 1152 high, so it runs from 716 to 1868. Changing
    // kProfileButtonCount also moves the page line below it, but not the footnote at 2010.
    Object* list =
        Box("Profiles", choosing, kMargin, kListTop, kW - 2 * kMargin, kProfileButtonCount * 192.f);
    // The clear face lets a swipe that starts in a gap between two cards, or over a hidden card,
    // land on the list.
    Face(list, host::Color::Clear());
    list->AddComponent<BookSwipe>()->page = control;
    // The position in Buttons equals the card's place from top to bottom, so the control can match
    // profiles to cards by index.
    for (int i = 0; i < kProfileButtonCount; ++i) control->Buttons.push_back(BuildProfileButton(list, i));
    // Over the empty book of a pack that could not be opened: why, in grey.
    control->BookNote = Text("BookNote", list, "", 24, 24, kW - 2 * kMargin - 48, 300,
                             {42, false, Palette::TextTertiary, host::TextAlignment::TopLeft, false});
    control->BookNote->gameObject()->SetActive(false);
    // Starts at 716 + 1152 + 8 = 1876 and ends at 1932, clear of the footnote.
    control->BookPage =
        Text("BookPage", choosing, "", kMargin, kListTop + kProfileButtonCount * 192.f + 8, kW - 2 * kMargin,
             56, {34, false, Palette::TextSecondary, host::TextAlignment::Center});
    control->BookPage->gameObject()->SetActive(false);

    Text("Footnote", choosing, _("You can start over from Settings at any time."), kMargin, 2010,
         kW - 2 * kMargin, 56, {34, false, Palette::TextTertiary, host::TextAlignment::Center});
    // Built after the list and the texts so that the sheet and its shade lie over them.
    BuildInfoPanel(choosing, control);
    control->ChoosingPanel = choosing;
    // The panel is switched off last, when its children are built and the control holds what it
    // needs, so opening it later takes no more than switching it on.
    choosing->SetActive(false);
}

}  // namespace

// Applies the reading settings before any label exists, then builds the systems and the page. The
// control is added before the two page builders because they write into its fields and bind their
// taps to it.
void BuildStartScene() {
    Reading::Apply();
    BuildSystems();
    Object* page = Object::Create("StartPage");
    page->transform()->Stretch();
    page->AddComponent<host::Canvas>();
    auto* control = page->AddComponent<StartingPageControl>();
    control->storageNotice = StorageNoticePrefab();
    BuildFrontPage(page, control);
    BuildChoosingPanel(page, control);
}

// Only stores the builder under the scene's name; the objects are made when that scene is loaded.
void RegisterStartScene() { host::SceneManager::Register(kStartScene, BuildStartScene); }
