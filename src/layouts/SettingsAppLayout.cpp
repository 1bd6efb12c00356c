/*
 * Builds the settings app: a main screen of rows, the pages they open and the window that confirms
 * starting over. The root's SettingViewController is the hub: the builders store the pages and
 * labels in its fields, and the controls call back into it, mostly through OpenPage with a page
 * name. It must therefore exist before any builder runs. Pages and the window are built inactive
 * over the main screen, in the order they should cover one another.
 */
#include "layouts/SettingsAppLayout.h"

#include <cctype>
#include <optional>
#include <string>

#include "database/ProfileEntity.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/BackControl.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "layouts/ReadingPageLayout.h"
#include "layouts/SettingsAppTexts.h"
#include "layouts/StartLayoutParts.h"
#include "shell/ShellArt.h"
#include "start/EndingPage.h"
#include "start/LookBackPage.h"
#include "start/ProfileInfoController.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"

using namespace LayoutKit;
using host::Object;
using StartLayoutParts::ColumnDivider;
using StartLayoutParts::PillButton;
using StartLayoutParts::TintedGlyph;

namespace {

// The app window's content area.
constexpr float kW = 1080, kH = 1864;
constexpr float kMargin = 48;
constexpr float kHeaderH = 168, kRowH = 168;

const host::Color kShade = host::Color::Hex(0x0B1220, 0.45f);
const host::Color kGameEnd = host::Color::Hex(0x2A3350);
const host::Color kSoftWhite = host::Color::Hex(0xFFFFFF, 0.8f);

using View = SettingViewController;

// Turns a member function into a plain function taking the view, which is the form handed to
// OnTap. The member is fixed at compile time, so Call<&View::HideAllPages> carries no data of its
// own.
template <void (View::*Action)()>
void Call(View* v) {
    (v->*Action)();
}

// A control that opens one of the pages by name.
void OpensPage(Object* o, View* view, const char* page) {
    // The handler keeps the page pointer, not a copy of the text, so callers must pass a string
    // that lives as long as the control, such as a literal. The view is held through a Ref and
    // checked at each tap.
    auto* button = o->AddComponent<host::Button>();
    button->onClick.AddListener([ref = host::Ref<View>(view), page] {
        if (View* v = ref.Get()) v->OpenPage(page);
    });
}

void Chevron(Object* parent, float x, float y, host::Color tint = Palette::TextTertiary) {
    Picture("Chevron", parent, OnwardGlyph(), x, y, 40, 40, tint);
}

void FillPictures(View* view) {
    using DataBank::ProfileEntity;
    // Each name serves twice: capitalised it is turned into the map's key by GetColor, in lower
    // case it completes the picture's file name, as "Red" gives "profile_red". A new colour needs
    // both to exist.
    for (const char* colour : {"Red", "Purple", "Green", "Blue", "Yellow", "Orange"}) {
        std::string file = colour;
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
        view->IconHashmap.Add(ProfileEntity::GetColor(std::string(colour)),
                              host::Sprite::Load(ShellArt::SvgPath("profile_" + file)));
    }
    // A profile without a known colour reads as white: the plain silhouette on its grey disc.
    view->IconHashmap.Add(ProfileEntity::GetColor(std::nullopt),
                          host::Sprite::Load(ShellArt::SvgPath("profile")));
}

// The title row: the profile's picture and name; a tap opens the profile page.
void BuildTitleRow(Object* column, View* view) {
    Object* row = Object::Create("TitleRow", column);
    Height(row, 224);
    Face(row, Palette::Surface, 28);
    OpensPage(row, view, "Profile");
    // The disc and the profile picture take the same square; the disc is made first so that it
    // lies behind.
    Picture("Disc", row, "circle", 32, 32, 160, 160, Palette::Surface2);
    view->Icon = Picture("Icon", row, "profile", 32, 32, 160, 160);
    view->ProfileName = Text("ProfileName", row, "", 224, 50, 728, 76, {54, true, Palette::TextPrimary});
    // The onward arrow is supplied as a sprite for the name's text, so it can follow a name of any
    // length. That is why this row has no Chevron of its own.
    view->ProfileName->SetSpriteAsset({TintedGlyph(OnwardGlyph(), Palette::TextTertiary)});
    Text("Caption", row, _("Your profile"), 224, 130, 728, 48, {36, false, Palette::TextSecondary});
    FillPictures(view);
}

void BuildGameLogButton(Object* column, View* view) {
    Object* card = Object::Create("GameLogButton", column);
    Height(card, 200);
    Face(card, kGameEnd, 28);
    // Two ending pages are built, GameLogGE and GameLogBE, but the card asks for plain "GameLog";
    // picking between them is left to the view.
    OpensPage(card, view, "GameLog");
    Picture("Icon", card, "game_end", 32, 44, 112, 112);
    Text("Label", card, _("Read the ending"), 176, 44, 700, 60, {46, true, Palette::TextOnColour});
    Text("Caption", card, _("Read how your story ended"), 176, 108, 700, 48, {36, false, kSoftWhite});
    Chevron(card, 912, 80, Palette::TextOnColour);
    view->GameLogButton = card->transform();
}

void MenuRow(Object* card, View* view, int index, const char* label, const char* page) {
    // The label names the object untranslated and is translated only for display. Rows are placed
    // by index, not by a layout: index 2 starts at 2 * 168 = 336.
    Object* row = Box(label, card, 0, index * kRowH, kW - 2 * kMargin, kRowH);
    Face(row, host::Color::Clear());
    OpensPage(row, view, page);
    Text("Label", row, _(label), 48, 0, 800, kRowH, {46, false, Palette::TextPrimary});
    Chevron(row, 912, (kRowH - 40) / 2);
    // The line belongs to the top of the lower row, so the first row has none. It starts at 48,
    // level with the label, and takes no taps from the row.
    if (index > 0) Face(Box("Divider", row, 48, 0, kW - 2 * kMargin - 48, 1.5f), Palette::Divider, 0, false);
}

void BuildMain(Object* screen, View* view) {
    Object* main = Object::Create("Main", screen);
    main->transform()->Stretch();
    Column(main, {kMargin, kMargin, kMargin, kMargin}, 32);
    BuildTitleRow(main, view);
    BuildGameLogButton(main, view);

    Object* menu = Object::Create("Menu", main);
    // The height is not worked out from the rows. Adding a MenuRow means raising the 6 as well, or
    // the new row falls outside the card.
    Height(menu, 6 * kRowH);
    Face(menu, Palette::Surface, 28, false);
    MenuRow(menu, view, 0, M_("Your choices"), "LookBack");
    MenuRow(menu, view, 1, M_("About"), "About");
    MenuRow(menu, view, 2, M_("Help"), "Help");
    MenuRow(menu, view, 3, M_("Reading"), "Reading");
    MenuRow(menu, view, 4, M_("Sound"), "Sound");
    MenuRow(menu, view, 5, M_("Language"), "Language");

    Object* over = Object::Create("StartOver", main);
    Height(over, kRowH);
    Face(over, Palette::Surface, 28);
    // Opens the confirming window; nothing is reset by this tap alone.
    OpensPage(over, view, "Switch");
    Text("Label", over, _("Start over"), 48, 0, 800, kRowH, {46, true, Palette::MoneyNegative});
    Chevron(over, 912, (kRowH - 40) / 2);

    // A child of the screen, not of the column, so it keeps its place at the bottom. With all four
    // blocks shown the column ends at 48 + 1600 + 96 = 1744 and the footer starts at 1752, so
    // another menu row would run into it.
    Text("Footer", screen, "Keelstone 0.1", 0, kH - 112, kW, 48,
         {32, false, Palette::TextTertiary, host::TextAlignment::Center});
}

// A page over the main screen: a bar with back and its title, then a scrolling column.
Object* BuildPage(Object* screen, View* view, const std::string& name, const std::string& title) {
    // Returns the scrolling column, since that is what callers fill. They reach the page itself by
    // going up two parents, through the body, so a level added between page and column breaks each
    // of them.
    Object* page = Object::Create(name, screen);
    page->transform()->Stretch();
    Face(page, Palette::Background);
    Object* header = Box("Header", page, 0, 0, kW, kHeaderH);
    Face(header, Palette::Surface);
    Object* back = Box("Back", header, 16, 28, 112, 112);
    Face(back, host::Color::Clear());
    Picture("Glyph", back, BackGlyph(), 32, 32, 48, 48, Palette::Accent);
    // The bar's button hides all pages instead of the one it sits on, so it leads to the main
    // screen even from a page opened out of another, such as the look back from an ending.
    OnTap<View>(back, view, Call<&View::HideAllPages>);
    back->AddComponent<host::BackControl>();
    Text("Title", header, title, 136, 0, 800, kHeaderH, {52, true, Palette::TextPrimary});
    Face(Box("Divider", header, 0, kHeaderH - 1.5f, kW, 1.5f), Palette::Divider, 0, false);

    Object* view_ = Box("Body", page, 0, kHeaderH, kW, kH - kHeaderH);
    // Side paddings of 56 leave 968 units, the width the reading, sound and language choices are
    // laid out for. Change both together.
    Object* column =
        ScrollColumn(view_, "Column", {kMargin + 8, kMargin + 8, 56, 96}, 0)->content->gameObject();
    page->SetActive(false);
    return column;
}

host::Label* Body(Object* column, const std::string& text) {
    host::Label* label = FlowText("Text", column, {44, false, Palette::TextPrimary, {}, false}, 14);
    label->SetText(text);
    return label;
}

// A page's column has no spacing of its own, so distances between its parts are made of empty
// objects with a fixed height.
void Gap(Object* column, float h) { Height(Object::Create("Gap", column), h); }

void BuildProfilePage(Object* screen, View* view) {
    Object* column = BuildPage(screen, view, "ProfileInfoPage", "Profile");
    // The controller sits on the page, not on the column, and the view gets both: the controller
    // to work with and the page's transform to show. The three texts start empty.
    auto* info = column->parent()->parent()->AddComponent<ProfileInfoController>();
    info->InfoTitle = FlowText("InfoTitle", column, {64, true, Palette::TextPrimary, {}, false});
    Gap(column, 32);
    const TextStyle body{42, false, Palette::TextPrimary, {}, false};
    info->BasicInfo = FlowText("BasicInfo", column, body, 12);
    ColumnDivider(column, 28, 32);
    info->StruggleNGoal = FlowText("StruggleNGoal", column, body, 12);
    view->ProfileInfoControl = info;
    view->ProfileInfoPage = column->parent()->parent()->transform();
}

// The mark over a game log: a glyph on a soft disc of the ending's colour.
void Badge(Object* column, const std::string& glyph, host::Color colour) {
    Object* badge = Object::Create("Badge", column);
    // The disc is 144 high, so 32 units remain below it. The glyph is centred on it: (144 - 72) /
    // 2 = 36.
    Height(badge, 176);
    Picture("Disc", badge, "circle", 0, 0, 144, 144, colour.WithAlpha(0.14f));
    Picture("Glyph", badge, glyph, 36, 36, 72, 72, colour);
}

// The name is the object's and stays fixed; title, heading and text are shown as passed, so
// callers translate them first.
host::RectTransform* BuildTextPage(Object* screen, View* view, const std::string& name,
                                   const std::string& title, const std::string& heading,
                                   host::Color headingColour, const std::string& text) {
    Object* column = BuildPage(screen, view, name, title);
    FlowText("Heading", column, {62, true, headingColour, {}, false}, 4)->SetText(heading);
    Gap(column, 36);
    Body(column, text);
    return column->parent()->parent()->transform();
}

// One line of the ending's facts: what it is on the left, the fact on the right.
host::Label* FactRow(Object* card, int index, const std::string& caption) {
    constexpr float kFactH = 112, kCardW = kW - 2 * (kMargin + 8);
    // Rows follow one another below 16 units of padding, so index 3 starts at 16 + 3 * 112 = 352.
    // The caption arrives untranslated, because it names the row before it is translated for
    // display.
    Object* row = Box(caption, card, 0, 16 + index * kFactH, kCardW, kFactH);
    if (index > 0) Face(Box("Divider", row, 40, 0, kCardW - 80, 1.5f), Palette::Divider, 0, false);
    Text("Caption", row, _(caption.c_str()), 40, 0, 360, kFactH, {40, false, Palette::TextSecondary});
    host::Label* value = Text("Value", row, "", 360, 0, kCardW - 400, kFactH,
                              {44, true, Palette::TextPrimary, host::TextAlignment::Right});
    return value;
}

// A game log: the ending's mark and heading, the facts of the life that ended, the goal and
// whether it was met, the ending's own words and a way to start over.
host::RectTransform* BuildGameLogPage(Object* screen, View* view, const std::string& name,
                                      const std::string& heading, host::Color colour, const std::string& text,
                                      const std::string& badge, EndingPage*& facts) {
    Object* column = BuildPage(screen, view, name, _("The ending"));
    Badge(column, badge, colour);
    FlowText("Heading", column, {62, true, colour, {}, false}, 4)->SetText(heading);
    Gap(column, 36);

    Object* page = column->parent()->parent();
    // The component goes out through the reference parameter, so each ending page fills its own
    // pointer in the view, while the page's transform is the return value.
    facts = page->AddComponent<EndingPage>();
    Object* card = Object::Create("Facts", column);
    // Three rows and the padding make 368; the fourth, for the dates, brings it to 480. The 112 is
    // the row height used in FactRow and has to change with it. Both heights are stored because
    // the card starts at the smaller one.
    facts->cardHeightWithoutSpan = 16 + 3 * 112 + 16;
    facts->cardHeight = facts->cardHeightWithoutSpan + 112;
    facts->Card = Height(card, facts->cardHeightWithoutSpan);
    Face(card, Palette::Surface, 28, false);
    facts->Life = FactRow(card, 0, M_("Life"));
    facts->Balance = FactRow(card, 1, M_("Final balance"));
    facts->Circle = FactRow(card, 2, M_("Circle"));
    // Last, so a story without dates keeps its card as it was.
    facts->Span = FactRow(card, 3, M_("When"));
    // The parent is switched off, not the value label, so that the caption and divider go with it.
    facts->Span->gameObject()->parent()->SetActive(false);
    facts->balanceColor = Palette::TextPrimary;
    facts->lossColor = Palette::MoneyNegative;
    Gap(column, 36);
    facts->Verdict = FlowText("Verdict", column, {46, true, colour, {}, false}, 4);
    Gap(column, 8);
    facts->Goal = FlowText("Goal", column, {42, false, Palette::TextSecondary, {}, false}, 10);
    // The gap before the epilogue is kept by pointer, unlike the others, because it must be hidden
    // along with the text; otherwise a story without an epilogue would show 28 units of extra
    // space.
    facts->EpilogueGap = Object::Create("EpilogueGap", column);
    Height(facts->EpilogueGap, 28);
    facts->Epilogue = FlowText("Epilogue", column, {42, false, Palette::TextPrimary, {}, false}, 12);
    facts->EpilogueGap->SetActive(false);
    facts->Epilogue->gameObject()->SetActive(false);

    ColumnDivider(column, 36, 36);
    Body(column, text);
    Gap(column, 56);
    Object* back = Object::Create("LookBack", column);
    // The holder is 24 units taller than the pill, which makes the distance to the next button.
    Height(back, 152);
    OpensPage(PillButton("LookBackButton", back, 0, 0, kW - 2 * (kMargin + 8), 128, Palette::Surface2,
                         Palette::Accent, _("Your choices"), 46),
              view, "LookBack");
    Object* again = Object::Create("StartOver", column);
    Height(again, 128);
    Object* button = PillButton("StartOverButton", again, 0, 0, kW - 2 * (kMargin + 8), 128, Palette::Accent,
                                Palette::TextOnColour, _("Start over"), 46);
    // Leads to the same confirming window as the row on the main screen.
    OpensPage(button, view, "Switch");
    return page->transform();
}

// The look back: the balance over the story, then every reply chosen with what it led to.
void BuildLookBackPage(Object* screen, View* view) {
    Object* column = BuildPage(screen, view, "LookBack", _("Your choices"));
    Object* page = column->parent()->parent();
    auto* look = page->AddComponent<LookBackPage>();
    constexpr float kCardW = kW - 2 * (kMargin + 8), kPlotH = 320;
    Object* card = Object::Create("BalanceCard", column);
    // In all 520: the plot runs from 96 to 416 and the range text from 440 to 496, with 24 units
    // below it.
    Height(card, 96 + kPlotH + 104);
    Face(card, Palette::Surface, 28, false);
    Text("Caption", card, _("Balance over the story"), 40, 32, 800, 48, {38, true, Palette::TextPrimary});
    Object* plot = Box("Plot", card, 40, 96, kCardW - 80, kPlotH);
    // Two units thick from 159, so its middle is at 160, the centre of the plot. Balances drawn on
    // the line must be scaled around that centre for the zero to be true.
    Face(Box("Zero", plot, 0, kPlotH / 2 - 1, kCardW - 80, 2), Palette::Divider, 0, false);
    Object* line = Object::Create("Line", plot);
    line->transform()->Stretch();
    line->transform()->SetPivot({0, 0});
    look->balanceLine = line->AddComponent<host::Polyline>();
    look->balanceLine->SetColor(Palette::Accent);
    look->balanceLine->SetLineWidth(6);
    look->plot = plot->transform();
    look->balanceRange =
        Text("Range", card, "", 40, 96 + kPlotH + 24, kCardW - 80, 56, {36, false, Palette::TextSecondary});
    Gap(column, 40);
    FlowText("Heading", column, {42, true, Palette::TextPrimary, {}, false}, 4)
        ->SetText(_("Your replies, in the order you chose them"));
    Gap(column, 20);
    Object* list = Object::Create("Choices", column);
    Face(list, Palette::Surface, 28, false);
    Column(list, {}, 0);
    look->list = list->transform();
    // The note lives inside the list, next to the rows made later, so clearing the list must leave
    // it in place.
    look->emptyNote = Object::Create("EmptyNote", list);
    Height(look->emptyNote, 136);
    Text("Text", look->emptyNote, _("No choices yet"), 40, 0, 900, 136, {38, false, Palette::TextSecondary});
    // Rows are made on demand with both texts empty. Whoever fills them finds the children by the
    // names "Reply" and "Led", and the flowing texts let a row grow with its words.
    look->row = host::Prefab{"Choice", [](Object* parent) {
                                 Object* row = Object::Create("Choice", parent);
                                 Column(row, {40, 40, 28, 28}, 8);
                                 FlowText("Reply", row, {40, false, Palette::TextPrimary, {}, false}, 6);
                                 FlowText("Led", row, {36, true, Palette::TextSecondary, {}, false}, 4);
                                 return row;
                             }};
    view->LookBack = page->transform();
    view->LookBackFacts = look;
}

void BuildSwitchWindow(Object* screen, View* view) {
    Object* window = Object::Create("ProfileSwitchPage", screen);
    window->AddComponent<host::Modal>();
    window->transform()->Stretch();
    // Dims the screen and takes every tap meant for what lies beneath.
    Face(window, kShade);
    // A tap on the dimmed area counts as cancelling, the same call as the cancel button makes.
    OnTap<View>(window, view, Call<&View::CloseSwitchWindow>);

    // The dialog is 936 wide and its contents 824, which leaves 56 on either side. The text ends
    // at 404, just above the confirm button at 408, so longer wording needs a taller card and
    // lower buttons.
    Object* card = Box("Dialog", window, 72, 520, kW - 144, 720);
    Face(card, Palette::Surface, 40);
    Text("Title", card, _(SettingsAppTexts::kStartOverTitle), 56, 56, kW - 256, 80,
         {56, true, Palette::TextPrimary});
    Text("Text", card, _(SettingsAppTexts::kStartOver), 56, 156, kW - 256, 248,
         {42, false, Palette::TextSecondary, host::TextAlignment::TopLeft, false})
        ->SetLineSpacing(10);
    Object* confirm = PillButton("ConfirmButton", card, 56, 408, kW - 256, 128, Palette::Accent,
                                 Palette::TextOnColour, _("Start over"), 46);
    OnTap<View>(confirm, view, Call<&View::StartNewProfile>);
    Object* cancel = PillButton("CancelButton", card, 56, 556, kW - 256, 120, Palette::Surface2,
                                Palette::Accent, _("Keep playing"), 44);
    OnTap<View>(cancel, view, Call<&View::CloseSwitchWindow>);
    view->CancelCaption = cancel->Find("Caption")->GetComponent<host::Label>();
    // Going back is tied to the cancel button, so it closes the window without starting over.
    cancel->AddComponent<host::BackControl>();
    view->ProfileSwitchPage = window->transform();
    window->SetActive(false);
}

}  // namespace

void BuildSettingsApp() {
    Object* root = Object::Create("SettingsApp");
    auto* app = root->AddComponent<SettingAppController>();
    app->SetAppInfo(AppDescriptors::Make(Utility::Setting));
    // Added before anything is built, because the builders write into its fields and their
    // handlers refer to it.
    auto* view = root->AddComponent<SettingViewController>();
    app->ViewController = view;

    Object* screen = AppScreen(app, true);

    // Comes first so that its parts, the footer included, lie beneath every page.
    BuildMain(screen, view);
    BuildProfilePage(screen, view);
    view->About = BuildTextPage(screen, view, "About", _("About"), "Keelstone", Palette::TextPrimary,
                                _(SettingsAppTexts::kAbout));
    view->Help = BuildTextPage(screen, view, "Help", _("Help"), _("How to play"), Palette::TextPrimary,
                               _(SettingsAppTexts::kHelp));
    // Unlike the text pages, this one and the next two get their content from another builder,
    // which puts a separate ReadingPage component on each column.
    Object* reading = BuildPage(screen, view, "ReadingPage", _("Reading"));
    Gap(reading, 24);
    BuildReadingChoices(reading);
    view->Reading = reading->parent()->parent()->transform();
    Object* sound = BuildPage(screen, view, "SoundPage", _("Sound"));
    Gap(sound, 24);
    BuildSoundChoices(sound);
    view->Sound = sound->parent()->parent()->transform();
    Object* language = BuildPage(screen, view, "LanguagePage", _("Language"));
    Gap(language, 24);
    BuildLanguageChoices(language);
    view->Language = language->parent()->parent()->transform();
    // Both endings share one builder and differ in words, colour, mark and the facts pointer they
    // fill. Both are built up front, whichever ending the story reaches.
    view->GameLogGE = BuildGameLogPage(screen, view, "GameLogGE", _(SettingsAppTexts::kGoodEndingTitle),
                                       Palette::MoneyPositive, _(SettingsAppTexts::kGoodEnding), "check",
                                       view->GoodEndingFacts);
    view->GameLogBE = BuildGameLogPage(screen, view, "GameLogBE", _(SettingsAppTexts::kBadEndingTitle),
                                       Palette::MoneyNegative, _(SettingsAppTexts::kBadEnding), "arrow_down",
                                       view->BadEndingFacts);
    BuildLookBackPage(screen, view);
    // Built after all pages, since the ending pages open it too and it has to cover them.
    BuildSwitchWindow(screen, view);
    HideScreenUntilWindowed(app);
}

void RegisterSettingsAppScene() {
    // Only hands over the builder; the objects are made when the scene is loaded.
    host::SceneManager::Register(AppDescriptors::kSettingsScene, BuildSettingsApp);
}
