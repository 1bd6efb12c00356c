/*
 * Builds the phone's home scene in two main trees: the story's systems on objects of their own,
 * and the Phone canvas with wallpaper, widgets, icons, app window, banners and shade. Later
 * siblings are drawn over earlier ones, so the order of calls in BuildHomePage is also the
 * stacking order. Builders hand pointers to the components that drive the parts later, which is
 * why the view controller and GameSpeed are created before the window and the speed word that fill
 * their fields. Tap handlers keep a host::Ref and check it, or look their target up when tapped.
 */
#include "layouts/HomePageLayout.h"

#include <string>

#include "apps/bank/PersistBankNotifi.h"
#include "apps/circle/PersistTeamNotifi.h"
#include "host/Camera.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/NewestFirst.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/AppDescriptors.h"
#include "layouts/BannerTemplates.h"
#include "layouts/LayoutKit.h"
#include "layouts/NotificationShadeLayout.h"
#include "layouts/Palette.h"
#include "layouts/StorageNoticeLayout.h"
#include "notifications/BannerPeek.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationShade.h"
#include "notifications/ShadePull.h"
#include "shell/AppController.h"
#include "shell/AppGrid.h"
#include "shell/AppInfoModule.h"
#include "shell/AppSceneLoader.h"
#include "shell/AudioManager.h"
#include "shell/Money.h"
#include "shell/PlayerKeys.h"
#include "shell/Reading.h"
#include "shell/StatusClock.h"
#include "shell/StoryClock.h"
#include "shell/ViewController.h"
#include "shell/WindowCorners.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"
#include "story/ClusterModule.h"
#include "story/CoreManager.h"
#include "story/DbBehaviourModule.h"
#include "story/EndingManager.h"
#include "story/GameSpeed.h"
#include "story/Initializer.h"
#include "story/Profile.h"
#include "story/ProfileInfo.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

using namespace LayoutKit;
using host::Object;

namespace {

constexpr float kCanvasW = 1080, kCanvasH = 2160;
constexpr float kStatusBarH = 96, kTitleBarH = 200;

template <class T>
T* Module(Object* systems, const std::string& name) {
    return Object::Create(name, systems)->AddComponent<T>();
}

GameSpeed* BuildSystems() {
    Object* systems = Object::Create("Systems");
    auto* camera = Object::Create("MainCamera", systems)->AddComponent<host::Camera>();
    camera->isMain = true;

    // Each Initializable on an object of its own: the initialiser finds it through the object.
    Module<CoreManager>(systems, "CoreManager");
    auto* profile = Module<Profile>(systems, "Profile");
    auto* state = Module<StateLoadingModule>(systems, "StateLoadingModule");
    auto* cluster = Module<ClusterModule>(systems, "ClusterModule");
    cluster->maxInTimeRange = kSecondsBetweenSituations;
    auto* initializer = Module<Initializer>(systems, "Initializer");
    // The initialiser is given these three, in this order; the other modules created in this
    // function are not in its list.
    initializer->initializable = {host::Ref<host::Component>(profile), host::Ref<host::Component>(state),
                                  host::Ref<host::Component>(cluster)};
    Module<SituationModule>(systems, "SituationModule");
    Module<EndingManager>(systems, "EndingManager");
    Module<DbBehaviourModule>(systems, "DbBehaviourModule")->storageNotice = StorageNoticePrefab();
    Module<AppExecutionModule>(systems, "AppExecutionModule");
    Module<AppCallbackModule>(systems, "AppCallbackModule");
    auto* speed = Module<GameSpeed>(systems, "GameSpeed");
    speed->gameSpeed = 5;
    Module<PlayerKeys>(systems, "PlayerKeys");
    Module<StoryClock>(systems, "StoryClock");
    // Running the phone straight from the command line still has a profile holder; one that
    // came along from the start page wins over this one. It is a root of its own, because the
    // holder keeps its whole tree across scene changes.
    Object::Create("ProfileInfo")->AddComponent<ProfileInfo>();
    Module<AppSceneLoader>(systems, "AppSceneLoader");
    Module<AppInfoModule>(systems, "AppInfoModule");

    auto* audio = Module<AudioManaging::AudioManager>(systems, "AudioManager");
    using AudioManaging::AudioEnum;
    const std::pair<AudioEnum, const char*> clips[] = {
        {AudioEnum::Bank_Notifi, "Bank_Notifi"},       {AudioEnum::Button_Default, "Button_Default"},
        {AudioEnum::Circle_Notifi, "Circle_Notifi"},   {AudioEnum::Email_Sent, "Email_Sent"},
        {AudioEnum::Email_Notifi_A, "Email_Notifi_A"}, {AudioEnum::Email_Notifi_B, "Email_Notifi_B"},
        {AudioEnum::Text_Sent, "Text_Sent"},           {AudioEnum::Text_Notifi_A, "Text_Notifi_A"},
        {AudioEnum::Text_Notifi_B, "Text_Notifi_B"},   {AudioEnum::Text_Received, "Text_Received"},
    };
    // The map is keyed by the enum's number and the file is found by name: Text_Sent gives
    // "sounds/Text_Sent.wav". A new sound needs a pair in the list above and a file of that name.
    for (auto& [id, name] : clips)
        audio->AudioClipMap.Add(int(id), std::make_shared<AudioManaging::AudioClip>(AudioManaging::AudioClip{
                                             std::string("sounds/") + name + ".wav"}));
    return speed;
}

// Time, signal, wifi and battery; white on the wallpaper, dark inside the app window.
Object* BuildStatusBar(Object* parent, host::Color ink) {
    // Used twice, on the phone and in the app window, so both have their own clock and their own
    // pull area.
    Object* bar = Box("StatusBar", parent, 0, 0, kCanvasW, kStatusBarH);
    // A pull down from here opens the notification shade.
    auto* grip = bar->AddComponent<host::Image>();
    grip->SetColor(host::Color::Clear());
    bar->AddComponent<ShadePull>();
    auto* clock = bar->AddComponent<StatusClock>();
    clock->label = Text("Time", bar, "", 72, 24, 300, 56, {44, true, ink});
    Picture("Signal", bar, "signal", 824, 38, 40, 31, ink);
    Picture("Wifi", bar, "wifi", 884, 38, 40, 31, ink);
    Picture("Battery", bar, "battery", 944, 36, 64, 32, ink);
    return bar;
}

void BuildIcons(Object* phone) {
    // Two rows of 300, so there is room for eight apps. The box ends at 1320, 20 above where the
    // banners start on the home screen.
    Object* grid = Box("Apps", phone, 0, 720, kCanvasW, 600);
    // Left edges of the icons, 246 apart: 192 for the icon and 54 between. The last ends at 813 +
    // 192 = 1005, leaving the same 75 as on the left.
    const float columns[] = {75, 321, 567, 813};
    for (int i = 0; i < Utility::COUNT; ++i) {
        auto app = Utility::App(i);
        // Four to a row, rows 300 apart. For i = 5 this is column 1 and row 1: x = 321, y = 300.
        // The cell starts 24 further left, at 297, so that a caption can be wider than its icon.
        float x = columns[i % 4], y = (i / 4) * 300.f;
        Object* cell = Box(AppDescriptors::Name(app), grid, x - 24, y, 240, 280);
        auto* icon = Picture("Icon", cell, AppDescriptors::Icon(app), 24, 0, 192, 192);
        icon->raycastTarget = true;
        // Created before the caption and set 2 units lower, so it lies behind the caption and
        // peeks out below it.
        auto* shadow = Text("CaptionShadow", cell, "", 0, 210, 240, 48,
                            {34, false, Palette::WallpaperShadow, host::TextAlignment::Top});
        auto* caption = Text("Caption", cell, "", 0, 208, 240, 48,
                             {34, false, Palette::TextOnColour, host::TextAlignment::Top});
        shadow->SetText(_(AppDescriptors::Name(app)));
        auto* appGrid = cell->AddComponent<AppGrid>();
        appGrid->AppInfo = AppDescriptors::Make(app);
        appGrid->AppIcon = icon;
        appGrid->AppName = caption;
        // Over the icon's top-right corner, as phones mark what waits in an app.
        Badge(cell, 24 + 192 - 44, -16, 64, [app] {
            // Runs later, when the loop is long over, so app is captured by value. An app without
            // a controller counts as nothing unread.
            AppController* controller = Utility::GetAppController(app);
            return controller ? controller->UnreadCount() : 0;
        });
        auto* button = icon->gameObject()->AddComponent<host::Button>();
        // The button is on the icon and AppGrid on the cell around it. The Ref lets the handler
        // find out that the grid is gone.
        button->onClick.AddListener([ref = host::Ref<AppGrid>(appGrid)] {
            if (AppGrid* g = ref.Get()) g->OnClick();
        });
    }
}

// The widget must already have its image: it is fetched here, not added. Both callers put the
// background picture on first.
host::Button* WidgetButton(Object* widget) {
    auto* bg = widget->GetComponent<host::Image>();
    bg->raycastTarget = true;
    return widget->AddComponent<host::Button>();
}

void BuildBankWidget(Object* phone) {
    // Covers two icon columns: 75 to 513, where the second icon ends (321 + 192).
    Object* widget = Box("BankWidget", phone, 75, 200, 438, 438);
    widget->AddComponent<host::Image>()->SetSprite(host::Sprite::Load("svg/widget_bank.svg"));
    Text("Label", widget, _("Bank"), 116, 45, 200, 48, {36, true, Palette::TextPrimary});
    // The number shrinks to fit its box, so "−$3,768.00" stays clear of the bar's zero caption.
    auto* balance = Text("Balance", widget, "", 36, 124, 232, 76, {60, true, Palette::TextPrimary});
    balance->SetEnableAutoSizing(true);
    balance->SetFontSizeMin(30);
    balance->SetFontSizeMax(60);
    auto* up = Picture("UpArrow", widget, "arrow_up", 36, 228, 72, 72, Palette::MoneyPositive);
    auto* down = Picture("DownArrow", widget, "arrow_down", 36, 228, 72, 72, Palette::MoneyNegative);
    Text("Caption", widget, _("Balance"), 36, 336, 260, 44, {34, false, Palette::TextSecondary});
    // The track's mid-point, drawn as a tick in the widget's picture.
    Text("ZeroCaption", widget, Money::Format(0), 194, 199, 112, 40,
         {28, false, Palette::TextSecondary, host::TextAlignment::Right});
    // Runs from 44 to 394, so its middle is at 219, which is also the middle of the zero caption
    // (199 + 20).
    Object* track = Box("MaskParent", widget, 338, 44, 56, 350);
    // Clear and never shown itself; the image is there to give the mask its rounded shape.
    track->AddComponent<host::Image>()->SetColor(host::Color::Clear());
    track->GetComponent<host::Image>()->SetCornerRadius(14);
    track->AddComponent<host::Mask>()->SetShowMaskGraphic(false);
    Object* fill = Object::Create("Mask", track);
    // Anchored and pivoted at the track's bottom, so a change of height moves just the top edge.
    // It starts at 175, half of 350, which is level with zero.
    fill->transform()->SetAnchors({0, 0}, {1, 0});
    fill->transform()->SetPivot({0.5f, 0});
    fill->transform()->SetSizeDelta({0, 175});
    auto* fillImage = fill->AddComponent<host::Image>();
    fillImage->SetCornerRadius(14);
    fillImage->SetColor(Palette::MoneyNeutral);  // until the bank app reports the balance
    fillImage->raycastTarget = false;

    auto* bank = widget->AddComponent<PersistBankNotifi>();
    bank->UpArrow = up->gameObject();
    bank->DownArrow = down->gameObject();
    // Despite the field's name this is the coloured fill; the host::Mask component sits on
    // MaskParent.
    bank->Mask = fill->transform();
    bank->MaskParent = track->transform();
    // Wide enough for the shipped lives, which reach about −$3,800 and +$3,500.
    bank->range = 4000;
    bank->BalanceText = balance;
    bank->TextColor = Palette::TextPrimary;
    bank->Ok = Palette::MoneyNeutral;
    bank->Reach = Palette::MoneyPositive;
    bank->Below = Palette::MoneyNegative;
    WidgetButton(widget)->onClick.AddListener([ref = host::Ref<PersistBankNotifi>(bank)] {
        if (auto* b = ref.Get()) b->OpenApp();
    });
}

void BuildCircleWidget(Object* phone) {
    Object* widget = Box("CircleWidget", phone, 567, 200, 438, 438);
    widget->AddComponent<host::Image>()->SetSprite(host::Sprite::Load("svg/widget_circle.svg"));
    Text("Label", widget, _("Circle"), 116, 45, 200, 48, {36, true, Palette::TextPrimary});
    auto* circle = widget->AddComponent<PersistTeamNotifi>();
    circle->memberCount = Text("MemberCount", widget, "0", 0, 176, 438, 140,
                               {120, true, Palette::TextPrimary, host::TextAlignment::Center});
    // Picks the plural form for 0, to agree with the count's starting "0".
    circle->caption = Text("Caption", widget, N_("member", "members", 0), 0, 296, 438, 44,
                           {32, false, Palette::TextSecondary, host::TextAlignment::Center});
    WidgetButton(widget)->onClick.AddListener([ref = host::Ref<PersistTeamNotifi>(circle)] {
        if (auto* c = ref.Get()) c->OpenApp();
    });
}

// The window sits at its open position in the layout (the controller records it at start) and
// begins hidden; its marker copy one screen lower is where it slides from.
void BuildAppWindow(Object* phone, ViewController* vc) {
    Object* window = Object::Create("AppWindow", phone);
    window->transform()->Stretch();
    auto* bg = window->AddComponent<host::Image>();
    bg->SetColor(Palette::Surface);  // status bar and title bar read as one white band
    auto* corners = window->AddComponent<WindowCorners>();
    corners->image = bg;
    corners->radius = 56;
    corners->statusBar = BuildStatusBar(window, Palette::TextPrimary);
    Object* titleBar = Box("TitleBar", window, 0, kStatusBarH, kCanvasW, kTitleBarH);
    titleBar->AddComponent<host::Image>()->SetColor(Palette::Surface);
    auto* icon = Picture("Icon", titleBar, "app_text", 48, 56, 88, 88);
    auto* title = Text("Title", titleBar, "", 160, 64, 700, 72, {56, true, Palette::TextPrimary});
    Object* close = Box("Close", titleBar, 944, 44, 112, 112);
    auto* hit = close->AddComponent<host::Image>();
    hit->SetColor(host::Color::Clear());
    Picture("Glyph", close, "close", 28, 28, 56, 56, Palette::TextSecondary);
    close->AddComponent<host::Button>()->onClick.AddListener([ref = host::Ref<ViewController>(vc)] {
        if (auto* v = ref.Get()) v->CloseAppWindow();
    });
    close->AddComponent<host::BackControl>();
    Object* divider = Box("Divider", titleBar, 0, kTitleBarH - 1.5f, kCanvasW, 1.5f);
    divider->AddComponent<host::Image>()->SetColor(Palette::Divider);

    Object* content = Object::Create("Content", window);
    Stretch(content, 0, kStatusBarH + kTitleBarH, 0, 0);
    content->AddComponent<host::Image>()->SetColor(Palette::Background);
    // Cuts what an app draws to this area, so a scrolled page does not run over the title bar.
    content->AddComponent<host::Mask>();

    Object* down = Object::Create("AppWindowDown", phone);
    down->transform()->Stretch();
    // Positive y is up, so minus the canvas height is one full screen down. Stretched like the
    // window, the marker has the same size and differs in position alone.
    down->transform()->SetAnchoredPosition({0, -kCanvasH});

    AppPanelView& panel = vc->m_appPanelView;
    panel.AppWindow = window->transform();
    panel.AppWindowDown = down->transform();
    panel.Title = title;
    panel.Icon = icon;
    panel.AppContentPanel = content->transform();
    panel.m_lerpSpeed = 9;
    panel.m_lerpThreshold = 0.996f;
    window->SetActive(false);
}

// The "+N more" card under the home screen's stack: a quieter, shorter card.
Object* BuildMoreCard(Object* phone, host::Label** text) {
    Object* more = Box("MoreBanners", phone, 48, 0, 984, 88);
    more->transform()->SetPivot({0.5f, 1});
    // With the pivot moved to the top centre the position has to be set anew: 540 = 48 + 984 / 2.
    // The card is as wide as a banner.
    more->transform()->SetAnchoredPosition({540, 0});
    Fill("Card", more, Palette::Surface.WithAlpha(0.86f), 32)->raycastTarget = true;
    // The folded banners are all in the shade.
    more->AddComponent<host::Button>()->onClick.AddListener([] {
        // Looked up at the tap, because the shade is built after the banners and does not exist
        // yet when this handler is added.
        if (auto* shade = host::Find<NotificationShade>()) shade->Open();
    });
    *text =
        // Primary ink: the card lets the wallpaper through a little, which greys secondary ink below 4.5:1.
        Text("Text", more, "", 40, 0, 904, 88, {34, true, Palette::TextPrimary, host::TextAlignment::Left});
    more->SetActive(false);
    return more;
}

void BuildBanners(Object* phone) {
    // Below the icons on the home screen, full width so the cards' shadows are not clipped; the
    // mask keeps the stack to the room it has.
    Object* banners = Box("Banners", phone, 0, 0, kCanvasW, 0);
    // Scaling works from the pivot, so the stack shrinks towards its top centre over an open app.
    banners->transform()->SetPivot({0.5f, 1});
    banners->transform()->SetAnchoredPosition({kCanvasW / 2, 0});
    auto* clip = banners->AddComponent<host::Image>();
    clip->SetColor(host::Color::Clear());
    // The box spans the full width, so it must not catch taps meant for the icons or the app
    // beneath the gaps.
    clip->raycastTarget = false;
    banners->AddComponent<host::Mask>()->SetShowMaskGraphic(false);
    banners->AddComponent<host::NewestFirst>();
    auto* stack = banners->AddComponent<host::VerticalLayoutGroup>();
    stack->spacing = 20;
    stack->childAlignment = host::TextAnchor::UpperCenter;
    // Cards keep the 984 they set for themselves, while the group takes their height from the
    // LayoutElement that BuildCard adds. Nothing is stretched to fill spare room.
    stack->childControlWidth = false;
    stack->childControlHeight = true;
    stack->childForceExpandWidth = false;
    stack->childForceExpandHeight = false;

    // Over an open app the stack peeks in for each arrival and then slides out of the way.
    auto* peek = banners->AddComponent<BannerPeek>();
    peek->container = banners->transform();
    peek->more = BuildMoreCard(phone, &peek->moreText);
    // Card height and spacing repeat kHeight in BannerTemplates.cpp and the group's spacing above;
    // change them together. Three cards with two gaps come to 3 × 184 + 2 × 20 = 592.
    peek->cardHeight = 184;
    peek->spacing = 20;
    peek->shadowRoom = 20;
    peek->homeCards = 3;
    peek->appCards = 1;
    peek->homeTop = 1340;  // under the second row of icons and their names
    // A card is 984 × 0.78, about 768, wide here; centred on 540 it ends at about 924, short of
    // the close control at 944.
    peek->appTop = 104;    // under the status bar, clear of the close control at this scale
    peek->appScale = 0.78f;

    auto* controller =
        Object::Create("NotificationController", phone)->AddComponent<NotificationController>();
    // Must be the folder the templates are registered under, or the controller finds none of them.
    controller->TemplatePath = kBannerFolder;
    controller->m_notificationContainer = banners->transform();
    controller->m_lerpSpeed = 12;
    controller->m_lerpThreshold = 0.995f;
    // HeightFor is asked after the peek's sizes are set above. The hint goes right below a full
    // stack of three home cards.
    BuildBannerHint(phone, peek->homeTop + peek->HeightFor(peek->homeCards));
}

// The speed keys' brief word, over everything, low on the screen.
void BuildSpeedWord(Object* phone, GameSpeed* speed) {
    // Centred: 340 + 400 + 340 = 1080. The radius of 52 is half the height of 104, which gives the
    // card round ends.
    Object* card = Box("SpeedWord", phone, 340, 1880, 400, 104);
    Fill("Card", card, Palette::TextPrimary.WithAlpha(0.88f), 52);
    auto* word = Text("Text", card, "", 0, 0, 400, 104,
                      {44, true, Palette::TextOnColour, host::TextAlignment::Center});
    card->SetActive(false);
    speed->card = card;
    speed->word = word;
}

void BuildHomePage() {
    Reading::Apply();
    GameSpeed* speed = BuildSystems();
    Object* phone = Object::Create("Phone");
    phone->transform()->Stretch();
    phone->AddComponent<host::Canvas>();
    auto* wallpaper = Fill("Wallpaper", phone, host::Color::White());
    wallpaper->SetSprite(host::Sprite::Load("svg/wallpaper.svg"));
    BuildStatusBar(phone, Palette::TextOnColour);
    BuildBankWidget(phone);
    BuildCircleWidget(phone);
    BuildIcons(phone);
    // Comes before the window, whose close button refers to it and whose parts go into its panel.
    auto* vc = Object::Create("ViewController", phone)->AddComponent<ViewController>();
    BuildAppWindow(phone, vc);
    BuildBanners(phone);  // banners show above the open app too
    BuildNotificationShade(phone);
    BuildSpeedWord(phone, speed);
}

}  // namespace

// The templates are registered before the scene, so they are in place by the time its notification
// controller needs them.
void RegisterHomePageScene() {
    RegisterBannerTemplates();
    host::SceneManager::Register(kHomePageScene, BuildHomePage);
}
