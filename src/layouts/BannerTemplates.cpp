/*
 * Builds notification banner cards and registers a builder for each under kBannerFolder, to be
 * called later with the parent the card hangs from. A builder first calls BuildCard for the shared
 * frame, then attaches a view carrying the app, template id and data class name, and fills the
 * content box, handing the view the labels that will change. DefaultNotificationView gets the
 * frame and two empty lines but no view. The builders keep no shared state between cards.
 */
#include "layouts/BannerTemplates.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "host/Object.h"
#include "host/Resources.h"
#include "host/Translate.h"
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
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "notifications/NotificationDataRegistry.h"
#include "notifications/NotificationViewInfo.h"
#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/GameEnd_5.h"
#include "notifications/templates/MessageFrom_0.h"
#include "notifications/templates/NewEmail_1.h"
#include "notifications/templates/NewNews_2.h"
#include "notifications/templates/NewTeam_4.h"
#include "shell/ShellArt.h"

using namespace LayoutKit;

namespace {

// A banner card: 984 × 184, its content drawn from the card's top-left.
constexpr float kWidth = 984, kHeight = 184;

// Over an open app the stack is drawn at 0.78: 36 units still make 9 pixels in the smallest window.
const TextStyle kAppNameStyle{36, true, Palette::TextSecondary};
const TextStyle kNowStyle{36, false, Palette::TextTertiary, host::TextAlignment::Right};
const TextStyle kLine1Style{42, true, Palette::TextPrimary};
const TextStyle kLine2Style{38, false, Palette::TextSecondary};

// Works on a copy, byte by byte. The lambda takes unsigned char because toupper is undefined for
// negative values, which a plain char can hold in UTF-8 text. In the default C locale only ASCII
// letters change, so an accented letter in a translated name stays as it was.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

struct Card {
    host::Object* root;
    host::Object* content;  // the template's own part, right of the icon
    NotificationViewInfo* info;
};

// A soft shadow under a floating card: a few widening rounded rectangles, fainter outward.
void Shadow(host::Object* parent) {
    const struct { float grow, drop, alpha; } layers[] = {{14, 16, 0.05f}, {8, 11, 0.07f}, {3, 6, 0.10f}};
    for (auto& l : layers) {
        host::Object* o = host::Object::Create("Shadow", parent);
        // Insets are left, top, right, bottom, and negative ones reach past the card. The first
        // layer (grow 14, drop 16) gives -14, 2, -14, -30: 14 units wider on both sides, starting
        // 2 below the card's top and ending 30 below its bottom.
        Stretch(o, -l.grow, -l.grow + l.drop, -l.grow, -l.grow - l.drop);
        auto* image = o->AddComponent<host::Image>();
        image->SetColor(host::Color::Hex(0x0B1220, l.alpha));
        // The card's own radius is 40, so adding the growth keeps the corners running parallel to
        // it: 54, 48 and 43.
        image->SetCornerRadius(40 + l.grow);
        image->raycastTarget = false;
    }
}

// The part every banner shares: shadow, card, icon, app name, its age, and the layout record.
Card BuildCard(const std::string& name, host::Object* parent, const std::string& icon,
               const std::string& appName) {
    host::Object* root = host::Object::Create(name, parent);
    root->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    root->transform()->SetSizeDelta({kWidth, kHeight});
    Shadow(root);
    auto* card = Fill("Card", root, Palette::Surface, 40);
    card->raycastTarget = true;  // the tap lands here and goes up to the root's button
    root->AddComponent<host::Button>()->targetGraphic = card;
    auto* info = root->AddComponent<NotificationViewInfo>();
    info->m_layoutElement = root->AddComponent<host::LayoutElement>();
    info->m_aspectRatio = kHeight / kWidth;
    info->m_icon = Picture("Icon", root, icon, 32, 32, 84, 84);
    // Translated first and uppercased after, because the lookup needs the name as written. The
    // text starts at 144, 28 right of the icon's edge at 32 + 84 = 116.
    info->m_title = Text("AppName", root, Upper(_(appName.c_str())), 144, 26, 560, 40, kAppNameStyle);
    info->m_age = Text("Now", root, _("now"), 752, 26, 200, 40, kNowStyle);
    root->AddComponent<host::CanvasGroup>();  // a swipe fades the whole card
    // Ends at 144 + 808 = 952, the same right edge as the age label (752 + 200), which leaves the
    // 32 margin the icon has on the left.
    host::Object* content = Box("Content", root, 144, 66, 808, 100);
    info->m_customPanel = content->transform();
    return {root, content, info};
}

// Turns the shared frame into a particular template. The view type must offer m_id, m_templateId
// and NotificationDataReflection. The template id goes in without the number that the prefab name
// carries: "MessageFrom" for the card registered as "MessageFrom_0". The caller gets the view back
// to connect its own labels.
template <class View>
View* Finish(Card& card, Utility::App app, const std::string& templateId, const std::string& dataClass) {
    auto* view = card.root->AddComponent<View>();
    view->m_id.app = app;
    view->m_templateId = templateId;
    view->NotificationDataReflection = dataClass;
    return view;
}

// Two lines: a bold first one and a quieter second one.
std::pair<host::Label*, host::Label*> TwoLines(Card& card) {
    // The two boxes stack without a gap and fill the content box: 52 + 48 = 100.
    std::pair<host::Label*, host::Label*> lines{Text("Line1", card.content, "", 0, 0, 808, 52, kLine1Style),
                                                Text("Line2", card.content, "", 0, 52, 808, 48, kLine2Style)};
    lines.first->SetFollowsUserTextScale(true);
    lines.second->SetFollowsUserTextScale(true);
    return lines;
}

void Register(const std::string& name, std::function<host::Object*(host::Object*)> build) {
    host::Resources::Register(kBannerFolder, {name, std::move(build)});
}

host::Object* MessageFrom(host::Object* parent) {
    Card card = BuildCard("MessageFrom_0", parent, AppDescriptors::Icon(Utility::Text),
                          AppDescriptors::Name(Utility::Text));
    auto* view = Finish<MessageFrom_0_NotificationView>(card, Utility::Text, "MessageFrom",
                                                        "MessageFrom_0_NotificationData");
    // The pair is unpacked in order, so the bold line becomes the sender and the quieter one the
    // message.
    std::tie(view->FromWho, view->Message) = TwoLines(card);
    return card.root;
}

host::Object* NewEmail(host::Object* parent) {
    Card card = BuildCard("NewEmail_1", parent, AppDescriptors::Icon(Utility::Mail),
                          AppDescriptors::Name(Utility::Mail));
    auto* view =
        Finish<NewEmail_1_NotificationView>(card, Utility::Mail, "NewEmail", "NewEmail_1_NotificationData");
    std::tie(view->FromWhom, view->Subject) = TwoLines(card);
    return card.root;
}

host::Object* NewNews(host::Object* parent) {
    Card card = BuildCard("NewNews_2", parent, AppDescriptors::Icon(Utility::News),
                          AppDescriptors::Name(Utility::News));
    auto* view =
        Finish<NewNews_2_NotificationView>(card, Utility::News, "NewNews", "NewNews_2_NotificationData");
    std::tie(view->Title, view->Preview) = TwoLines(card);
    return card.root;
}

host::Object* AmountChange(host::Object* parent) {
    Card card = BuildCard("AmountChange_3", parent, AppDescriptors::Icon(Utility::Bank),
                          AppDescriptors::Name(Utility::Bank));
    auto* view = Finish<AmountChange_3_NotificationView>(card, Utility::Bank, "AmountChange",
                                                         "AmountChange_3_NotificationData");
    view->upImage = host::Sprite::Load(ShellArt::SvgPath("arrow_up"));
    view->downImage = host::Sprite::Load(ShellArt::SvgPath("arrow_down"));
    view->upOrDown = Picture("UpOrDown", card.content, "arrow_down", 0, 6, 40, 40);
    view->upColor = Palette::MoneyPositive;
    view->downColor = Palette::MoneyNegative;
    // Starts 12 units after the 40-wide arrow and still ends at 52 + 756 = 808, the content's
    // right edge.
    view->AmountText = Text("Amount", card.content, "", 52, 0, 756, 52, kLine1Style);
    view->Summary = Text("Summary", card.content, "", 0, 52, 808, 48, kLine2Style);
    return card.root;
}

host::Object* NewTeam(host::Object* parent) {
    Card card = BuildCard("NewTeam_4", parent, AppDescriptors::Icon(Utility::Team),
                          AppDescriptors::Name(Utility::Team));
    auto* view =
        Finish<NewTeam_4_NotificationView>(card, Utility::Team, "NewTeam", "NewTeam_4_NotificationData");
    // A copy, so the shared style stays as it is for the other cards. With singleLine off the
    // sentence wraps in a box 96 high, twice the 48 of a normal second line, and the ellipsis cuts
    // what goes beyond.
    TextStyle sentence = kLine2Style;
    sentence.colour = Palette::TextPrimary;
    sentence.singleLine = false;
    view->textfield = Text("Sentence", card.content, "", 0, 4, 808, 96, sentence);
    view->textfield->SetOverflowMode(host::TextOverflowModes::Ellipsis);
    return card.root;
}

host::Object* GameEnd(host::Object* parent) {
    Card card = BuildCard("GameEnd_5", parent, "game_end", AppDescriptors::Name(Utility::Setting));
    // The returned view is not needed: the text is fixed, so it is written straight into the
    // labels.
    Finish<GameEnd_5_NotificationView>(card, Utility::Setting, "GameEnd", "GameEnd_5_NotificationData");
    auto [first, second] = TwoLines(card);
    first->SetText(_("The story is over"));
    second->SetText(_("Tap to read how it ended."));
    return card.root;
}

// Skips Finish, so the card carries no view, app id or template id, and its two lines are left
// empty.
host::Object* Default(host::Object* parent) {
    Card card =
        BuildCard("DefaultNotificationView", parent, AppDescriptors::Icon(Utility::Setting), "Keelstone");
    TwoLines(card);
    return card.root;
}

}  // namespace

// The data classes go in beside the templates because the views refer to them by name, as a
// string. Each name here equals the one its builder gives to the card's root object.
void RegisterBannerTemplates() {
    RegisterNotificationDataClasses();
    Register("DefaultNotificationView", Default);
    Register("MessageFrom_0", MessageFrom);
    Register("NewEmail_1", NewEmail);
    Register("NewNews_2", NewNews);
    Register("AmountChange_3", AmountChange);
    Register("NewTeam_4", NewTeam);
    Register("GameEnd_5", GameEnd);
}
