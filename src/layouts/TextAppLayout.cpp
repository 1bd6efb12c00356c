/*
 * Builds the messages app's scene: a contacts page and, over it, a conversation page with bubbles,
 * a header and two reply buttons. Controllers that must work while the window is closed sit on the
 * scene's root, because the UI object below it starts switched off; the components that draw a
 * conversation sit on its message list. Rows, bubbles and day headings are handed over as prefabs
 * and made later, when there is something to show. The builders run from the outside in and pass
 * pointers along, so a component has to exist before the builder that wires it to others.
 */
#include "layouts/TextAppLayout.h"

#include <string>
#include <vector>

#include "apps/text/BubbleTime.h"
#include "apps/text/ChoiceButtonsReveal.h"
#include "apps/text/ChoiceFontMatch.h"
#include "apps/text/ContactControl.h"
#include "apps/text/ContactsController.h"
#include "apps/text/ConversationAvatar.h"
#include "apps/text/InitialControl.h"
#include "apps/text/LabelFitter.h"
#include "apps/text/ResizeChoiceButtons.h"
#include "apps/text/ResizeTextHeader.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextLinkClick.h"
#include "apps/text/TextMessageController.h"
#include "apps/text/TextMsgObjManager.h"
#include "apps/text/TextProgression.h"
#include "apps/text/TextViewController.h"
#include "apps/text/TextVisualizer.h"
#include "database/TypingSpeeds.h"
#include "host/Assets.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Prefab.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/Accessible.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/LinkStops.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "shell/EmptyListHint.h"
#include "shell/RowDivider.h"
#include "shell/ScreenFitting.h"
#include "story/DbBehaviourModule.h"
#include "story/Profile.h"

using namespace LayoutKit;
using host::Color;
using host::Object;

namespace {

// The app's screen inside the window's content panel (the canvas minus status and title bars).
constexpr float kPageW = 1080, kPageH = 1864;
// A glyph, an avatar and the name are all centred on this height: the name's box runs from 38 to
// 106, with its middle at 72.
constexpr float kHeaderH = 144;
constexpr float kRowH = 168;

// Bubble measures on this page (docs/visual-identity.md, Conversation).
constexpr float kBubbleCorner = 40, kBubbleIndent = 36, kBubbleMaxW = 780;
// The edge space is used for more than bubbles: the day heading's width is 1080 - 2 * 48 = 984, in
// line with the bubbles' outer edges.
constexpr float kBubbleEdge = 48, kBubbleGap = 20;
constexpr float kBubbleFont = 46;
constexpr float kDayDividerH = 56, kDayDividerFont = 30, kBubbleTimeW = 160;
constexpr float kTypingW = 168, kTypingH = 96;

// Contact rows and the conversation header both receive this list. They have to share it, or the
// same person could have one colour in the list and another in the conversation.
const std::vector<Color> kAvatarColors = {Color::Hex(0x22B07D), Color::Hex(0x3B7CF0), Color::Hex(0xF0564A),
                                          Color::Hex(0x4C59D6), Color::Hex(0xF59E2B), Color::Hex(0x8A63D2)};

// The player types a little quicker than real thumbs, so a long line takes seconds rather than a
// quarter of a minute. Each contact's speed comes with the story, in the content database.
constexpr float kPlayerWordsPerMinute = 190;

// Returns the typing speeds by speaker, starting with the player's. The entry for the player is
// put in before anything can fail, so the list is not empty even when the content database can't
// be found.
std::vector<TextingProfile> TypingSpeeds() {
    std::vector<TextingProfile> speeds = {{"Player", kPlayerWordsPerMinute}};
    std::string error;
    const std::string shipped =
        host::Assets::Resolve(host::Assets::Url(DbBehaviourModule::database_name), error);
    // Failure is reported through the error text and not by the returned path, so this is the
    // check that decides whether the path may be used. With just the player's entry, the
    // conversation can still be built.
    if (!error.empty()) return speeds;
    // The rows are those of the stored profile at the time the scene is built, so a change of
    // profile takes effect here when the scene is built again.
    for (const DataBank::TypingSpeedRow& row :
         DataBank::ReadTypingSpeeds(shipped, Profile::StoredProfileId()))
        speeds.push_back({row.speaker, float(row.wordsPerMinute)});
    return speeds;
}

// Across the top of the parent: `left` and `right` from its sides, `top` below its top edge.
host::RectTransform* TopBand(Object* o, float left, float top, float right, float height) {
    // Makes the object as wide as its parent minus the two side gaps, replacing any size and
    // position it had. With left 192, top 30, right 120 and height 58 the offsets are (192, -88)
    // and (-120, -30); in a row 1080 wide that gives a band of 768. Vertical offsets are negative
    // because y grows upwards from the top edge.
    host::RectTransform* rt = o->transform();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetOffsetMin({left, -top - height});
    rt->SetOffsetMax({-right, -top});
    return rt;
}

// Takes the file's name without folder or ending. The picture lets taps through, so whatever lies
// behind it, such as a row's face, receives them.
host::Image* Svg(Object* o, const std::string& file, Color tint) {
    auto* image = o->AddComponent<host::Image>();
    image->SetSprite(host::Sprite::Load("svg/" + file + ".svg"));
    image->SetColor(tint);
    image->raycastTarget = false;
    return image;
}

// Stretches the object over its parent first, so the text is centred in the parent whatever its
// size. The text stays on one line.
host::Label* CentredLabel(Object* o, float size, bool bold, Color colour) {
    o->transform()->Stretch();
    auto* label = o->AddComponent<host::Label>();
    label->SetFontSize(size);
    label->SetFontStyle(bold ? host::FontStyles::Bold : host::FontStyles::Normal);
    label->SetColor(colour);
    label->SetAlignment(host::TextAlignment::Center);
    label->SetEnableWordWrapping(false);
    label->raycastTarget = false;
    return label;
}

// A disc with the contact's initials.
InitialControl* Avatar(Object* parent, float x, float y, float size, host::Label* name, host::Image** disc) {
    // Returns the control for the letters and passes the disc out through the last parameter,
    // which must point to something. The disc starts in the first colour; callers hand it on to a
    // component that also gets the whole list of colours.
    Object* avatar = Box("Avatar", parent, x, y, size, size);
    *disc = Svg(avatar, "circle", kAvatarColors[0]);
    Object* letters = Object::Create("Initials", avatar);
    // The letters scale with the disc: a disc of 112 gets text of about 43.7, one of 88 about
    // 34.3.
    CentredLabel(letters, size * 0.39f, true, Palette::TextOnColour);
    auto* initials = letters->AddComponent<InitialControl>();
    // The initials come from the name label itself, so the caller has to create that label before
    // the avatar.
    initials->m_fullName = name;
    initials->m_maxCount = 2;
    return initials;
}

// --- Bubbles ---------------------------------------------------------------------------------

// A day's heading between bubbles: small, centred, in the quiet colour.
Object* BuildDayDivider(Object* parent) {
    Object* root = Object::Create("DayDivider", parent);
    // Anchor and pivot are both at the top centre, so its vertical position is the distance below
    // the top of the list.
    root->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    root->transform()->SetPivot({0.5f, 1});
    root->transform()->SetSizeDelta({kPageW - 2 * kBubbleEdge, kDayDividerH});
    auto* label = root->AddComponent<host::Label>();
    label->SetFontSize(kDayDividerFont);
    label->SetColor(Palette::TextSecondary);
    label->SetAlignment(host::TextAlignment::Center);
    label->SetEnableWordWrapping(false);
    return root;
}

// One bubble: seven picture pieces and the message, in the order TextMessageController reads
// them. The player's pieces hang from their top-right corner, a contact's from their top-left;
// a right-to-left language swaps the sides, as a phone does.
Object* BuildBubble(Object* parent, bool fromPlayer) {
    Object* root = Object::Create(fromPlayer ? "SentText" : "ReceivedText", parent);
    host::RectTransform* rt = root->transform();
    // The two flags differ for the player in a left-to-right language (true, false), which gives
    // the right side, and for a contact in a right-to-left one (false, true), also the right. When
    // they are equal the bubble goes to the left.
    const bool onRight = fromPlayer != host::IsRightToLeft();
    const host::Vec2 corner = onRight ? host::Vec2{1, 1} : host::Vec2{0, 1};
    rt->SetAnchors(corner, corner);
    rt->SetPivot(corner);
    // The root has no size of its own. It marks the top corner on the bubble's side, and the
    // pieces are laid out from there.
    rt->SetSizeDelta({0, 0});

    auto* controller = root->AddComponent<TextMessageController>();
    // These are the measures the controller lays the bubble out with. They have to agree with the
    // sizes the pieces and the text are given below.
    controller->defaultTopHeight = controller->defaultBottomHeight = kBubbleCorner;
    controller->defaultLeftWidth = controller->defaultRightWidth = kBubbleCorner;
    controller->defaultIndent = kBubbleIndent;
    controller->defaultBubbleWidth = kBubbleMaxW;
    controller->defaultEdgeSpace = kBubbleEdge;
    controller->defaultVertSpace = kBubbleGap;
    controller->defaultScreenWidth = kPageW;
    controller->defaultScreenHeight = kPageH;
    controller->fromPlayer = fromPlayer;
    controller->onRight = onRight;

    const Color body = fromPlayer ? Palette::Accent : Palette::Surface2;
    // The tail replaces one bottom corner, the one on the side of the screen the bubble hangs
    // from. With onRight set that is BottomRight, and BottomLeft takes the plain corner.
    const char* pieces[7][2] = {
        {"Top", "bubble_body"},
        {"Middle", "bubble_body"},
        {"Bottom", "bubble_body"},
        {"TopLeft", "bubble_corner_tl"},
        {"TopRight", "bubble_corner_tr"},
        {"BottomLeft", onRight ? "bubble_corner_bl" : "bubble_tail_left"},
        {"BottomRight", onRight ? "bubble_tail_right" : "bubble_corner_br"},
    };
    for (auto& [name, file] : pieces) {
        // Every piece starts as a square of 40 in the bubble's colour. The pieces share one pivot
        // corner, so both sides are laid out with the same reckoning, mirrored.
        Object* piece = Object::Create(name, root);
        piece->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        piece->transform()->SetPivot(corner);
        piece->transform()->SetSizeDelta({kBubbleCorner, kBubbleCorner});
        Svg(piece, file, body);
    }

    // Created after the seven pieces, so it is the eighth child and lies over them. Moving it
    // ahead of the loop would shift every index the controller reads.
    Object* text = Object::Create("MessageText", root);
    text->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    text->transform()->SetPivot(corner);
    // As wide as the widest bubble's text, so the first measurement is already close.
    text->transform()->SetSizeDelta({kBubbleMaxW - 2 * kBubbleIndent, kBubbleFont * 1.4f});
    auto* label = text->AddComponent<host::Label>();
    label->SetFontSize(kBubbleFont);
    label->SetColor(fromPlayer ? Palette::TextOnColour : Palette::TextPrimary);
    label->SetAlignment(host::TextAlignment::TopLeft);
    label->SetEnableWordWrapping(true);
    label->SetLineSpacing(6);
    // Message text grows with the player's text size, so the label's height is not fixed by the
    // font size above.
    label->SetFollowsUserTextScale(true);
    // Taps reach the label for its links; drags still go to the scroll view.
    text->AddComponent<TextLinkClick>();
    text->AddComponent<host::LinkStops>();

    // Its story time, beside the bubble on the open side, shown by a tap.
    Object* time = Object::Create("Time", text);
    const float side = fromPlayer ? 0.f : 1.f;
    time->transform()->SetAnchors({side, 0.5f}, {side, 0.5f});
    time->transform()->SetPivot({1 - side, 0.5f});
    time->transform()->SetSizeDelta({kBubbleTimeW, kDayDividerH});
    time->transform()->SetAnchoredPosition({(fromPlayer ? -1.f : 1.f) * (kBubbleIndent + 20), 0});
    auto* timeLabel = time->AddComponent<host::Label>();
    timeLabel->SetFontSize(kDayDividerFont);
    timeLabel->SetAlignment(fromPlayer ? host::TextAlignment::Right : host::TextAlignment::Left);
    timeLabel->SetEnableWordWrapping(false);
    time->AddComponent<BubbleTime>()->colour = Palette::TextSecondary;
    return root;
}

// --- Contacts page ---------------------------------------------------------------------------

Object* BuildContactRow(Object* parent) {
    // Builds one row of the contacts list. Its texts are empty and its marks hidden; the
    // ContactControl on the row holds the parts and fills them in.
    Object* row = Object::Create("Contact", parent);
    Face(row, Palette::Surface);
    Height(row, kRowH);
    auto* control = row->AddComponent<ContactControl>();

    host::Label* name = Text("Name", row, "", 192, 30, 0, 58, {46, false, Palette::TextPrimary});
    // The zero width given to Text is a placeholder. TopBand replaces it with a band that follows
    // the row's width, 192 from the left and 120 from the right.
    TopBand(name->gameObject(), 192, 30, 120, 58);
    // When the latest line was sent, for a story with dates; the name then leaves it room.
    host::Label* when =
        Text("When", row, "", 0, 0, 0, 46, {34, false, Palette::TextSecondary, host::TextAlignment::Right});
    when->transform()->SetAnchors({1, 1}, {1, 1});
    when->transform()->SetPivot({1, 1});
    // In a row of 1080 it spans 780 to 980. Vertically it runs from 36 to 82, so its middle is at
    // 59, the same as the name's, which runs from 30 to 88.
    when->transform()->SetSizeDelta({200, 46});
    when->transform()->SetAnchoredPosition({-100, -36});
    when->gameObject()->SetActive(false);
    control->m_when = when;
    // With 320 kept free on the right the name ends at 760, which is 20 short of the time. Without
    // a time the name keeps the gap of 120 set above.
    control->nameRightWithWhen = 320;
    host::Label* preview = Text("Preview", row, "", 192, 94, 0, 46, {38, false, Palette::TextSecondary});
    TopBand(preview->gameObject(), 192, 94, 120, 46);
    preview->gameObject()->AddComponent<TextSizeControl>();

    host::Image* disc = nullptr;
    // 28 above, 112 for the disc and 28 below make up the row's 168.
    control->InitialControl = Avatar(row, 48, 28, 112, name, &disc);
    control->Avatar = disc;
    control->AvatarColors = kAvatarColors;

    // The same unread sign as the mail inbox's: an accent dot level with the name.
    Object* dot = Object::Create("UnreadDot", row);
    dot->transform()->SetAnchors({1, 1}, {1, 1});
    dot->transform()->SetPivot({1, 1});
    dot->transform()->SetSizeDelta({28, 28});
    // Spans 996 to 1024, which is 16 to the right of the time. Its middle lies at 45 + 14 = 59,
    // level with name and time.
    dot->transform()->SetAnchoredPosition({-56, -45});
    Svg(dot, "typing_dot", Palette::Accent);
    dot->SetActive(false);

    Object* divider = Object::Create("Divider", row);
    divider->transform()->SetAnchors({0, 0}, {1, 0});
    divider->transform()->SetPivot({0.5f, 0});
    // Starts at 192 so that the line begins under the name and not under the avatar.
    divider->transform()->SetOffsetMin({192, 0});
    divider->transform()->SetOffsetMax({0, 1.5f});
    Face(divider, Palette::Divider, 0, false);
    row->AddComponent<RowDivider>()->divider = divider;

    control->m_name = name;
    control->m_messagePreview = preview;
    control->StarMark = dot;
    // The listener holds a reference that it checks at the tap, not a bare pointer, so a tap after
    // the control is gone does nothing.
    row->AddComponent<host::Button>()->onClick.AddListener([ref = host::Ref<ContactControl>(control)] {
        if (auto* c = ref.Get()) c->OnClick();
    });
    return row;
}

// A scroll view filling its parent, with its content band across the top.
host::ScrollRect* ScrollView(Object* parent, Object** content) {
    // Nests three objects: the scroll view, a viewport that cuts off what lies outside it, and the
    // content that moves. The content is passed out through the second parameter for the caller to
    // name and fill. It starts one page high, and whoever fills it has to keep its height up to
    // date, since that decides how far it scrolls.
    Object* scroll = Object::Create("Scroll", parent);
    scroll->transform()->Stretch();
    auto* view = scroll->AddComponent<host::ScrollRect>();
    Object* viewport = Object::Create("Viewport", scroll);
    viewport->transform()->Stretch();
    // Clear but hit, so the wheel finds the scroll view between bubbles as well as over them.
    Face(viewport, Color::Clear());
    // The mask takes its shape from the viewport's face, so the face has to be added first. The
    // mask's own graphic is not drawn.
    viewport->AddComponent<host::Mask>()->SetShowMaskGraphic(false);
    *content = Object::Create("Content", viewport);
    TopBand(*content, 0, 0, 0, kPageH);
    view->viewport = viewport->transform();
    view->content = (*content)->transform();
    view->vertical = true;
    view->horizontal = false;
    return view;
}

// Builds the list of contacts and returns its controller. The list starts without rows; the
// controller makes them from the prefab and puts them into the list.
ContactsController* BuildContactsPage(Object* ui) {
    Object* page = Object::Create("ContactsPage", ui);
    page->transform()->Stretch();
    Fill("Background", page, Palette::Background);
    Object* list = nullptr;
    ScrollView(page, &list);
    list->SetName("ContactList");
    // The column stacks the rows and the fitter sets the list's height to their sum, so the scroll
    // range follows by itself: five rows make 5 * 168 = 840.
    Column(list, {}, 0);
    list->AddComponent<host::ContentSizeFitter>()->verticalFit =
        host::ContentSizeFitter::FitMode::PreferredSize;

    Object* hint = Object::Create("EmptyHint", page);
    TopBand(hint, 96, 640, 96, 200);
    Text("Title", hint, _("No messages yet"), 0, 0, kPageW - 192, 64,
         {46, true, Palette::TextSecondary, host::TextAlignment::Center});
    Text("Caption", hint, _("Conversations appear here as people write to you."), 0, 76, kPageW - 192, 48,
         {36, false, Palette::TextTertiary, host::TextAlignment::Center});
    // Sits on the page, outside both the list and the hint it watches, so hiding the hint does not
    // stop it.
    auto* empty = page->AddComponent<EmptyListHint>();
    empty->list = list;
    empty->hint = hint;

    // Added to the parent of the UI object, the scene's root, so it remains active while the UI is
    // switched off. The UI object must therefore have a parent.
    auto* contacts = ui->parent()->AddComponent<ContactsController>();
    contacts->ContactTemplate = host::Prefab{"Contact", BuildContactRow};
    contacts->ContactContainer = list->transform();
    return contacts;
}

// --- Conversation page -----------------------------------------------------------------------

Object* BuildHeader(Object* page, TextProgression* prog, TextViewController* views) {
    // Builds the bar over the conversation. It is created after the scroll view, so messages that
    // scroll up pass behind it.
    Object* header = Object::Create("Header", page);
    TopBand(header, 0, 0, 0, kHeaderH);
    header->AddComponent<host::Image>()->SetColor(Palette::Surface);

    Object* back = Box("Back", header, 16, 16, 112, 112);
    // The clear image is what the button is hit by; without it just the smaller glyph could
    // answer.
    back->AddComponent<host::Image>()->SetColor(Color::Clear());
    Picture("Glyph", back, BackGlyph(), 28, 28, 56, 56, Palette::Accent);
    back->AddComponent<host::Button>()->onClick.AddListener([ref = host::Ref<TextViewController>(views)] {
        if (auto* v = ref.Get()) v->BackToContact();
    });
    back->AddComponent<host::BackControl>();
    // Who else is waiting, beside the way back to them; 48 high, so its number still reads in the
    // smallest window.
    Badge(back, 66, 0, 48, [prog] {
        // The app's controller is looked up when the number is wanted, as it isn't passed to this
        // builder. If none is found the badge gets 0. The current speaker is left out of the
        // count, since that conversation is already open.
        TextAppController* app = host::Find<TextAppController>();
        return app ? app->WaitingBesides(prog->CurrentSpeaker) : 0;
    });

    host::Label* name = Text("Name", header, "", 236, 38, 0, 68, {48, true, Palette::TextPrimary});
    // The name starts at 236, which is 20 past the avatar's right edge at 128 + 88 = 216.
    TopBand(name->gameObject(), 236, 38, 48, 68);
    host::Image* disc = nullptr;
    auto* avatar = header->AddComponent<ConversationAvatar>();
    avatar->initials = Avatar(header, 128, 28, 88, name, &disc);
    avatar->disc = disc;
    avatar->title = name;
    // This avatar is reused for every conversation, so letters, disc, name and colours are handed
    // to one component that can bring them into step when the speaker changes.
    avatar->colors = kAvatarColors;

    Object* divider = Object::Create("Divider", header);
    divider->transform()->SetAnchors({0, 0}, {1, 0});
    divider->transform()->SetPivot({0.5f, 0});
    divider->transform()->SetSizeDelta({0, 1.5f});
    Fill("Line", divider, Palette::Divider);

    auto* resize = header->AddComponent<ResizeTextHeader>();
    resize->text = name;
    resize->prog = prog;
    resize->defaultScreenHeight = kPageH;
    // The same label serves the progression as heading, the avatar as source of the initials and
    // the resizer as text. Replacing it means changing all of these.
    prog->headText = name;
    return header;
}

// The choice panel and its two buttons, siblings under one page-sized parent, the panel first.
void BuildChoices(Object* page, TextProgression* prog, TextVisualizer* view, Object* sceneRoot) {
    // Builds the reply area and hands its parts to the components that fill, size and show it. The
    // buttons lie beside the panel and not inside it, so they are placed on the whole page and
    // don't inherit the panel's size.
    Object* choices = Object::Create("Choices", page);
    choices->transform()->Stretch();
    choices->AddComponent<ChoiceMaker>();
    auto* reveal = choices->AddComponent<ChoiceButtonsReveal>();

    Object* panel = Object::Create("Panel", choices);
    panel->transform()->SetAnchors({0, 0}, {1, 0});
    panel->transform()->SetPivot({0.5f, 0});
    // The panel starts with no height along the bottom edge and is as wide as the page, so it
    // takes no room until replies are due.
    panel->transform()->SetSizeDelta({0, 0});
    auto* panelResizer = panel->AddComponent<ResizeChoiceButtons>();
    // Panel and buttons use the same component; this flag tells it which of the two it is sizing.
    // The index is set on the buttons alone.
    panelResizer->button = false;
    // The card reaches a little above the panel, so the buttons do not touch its top edge.
    Object* card = Object::Create("Card", panel);
    card->transform()->Stretch();
    // Has to follow Stretch, which sets the edges level with the panel's; this then raises the top
    // edge by 16.
    card->transform()->SetOffsetMax({0, 16});
    card->AddComponent<host::Image>()->SetColor(Palette::Surface);
    Object* line = Object::Create("Divider", card);
    TopBand(line, 0, 0, 0, 1.5f);
    line->AddComponent<host::Image>()->SetColor(Palette::Divider);
    // The card goes into the list first and the two buttons follow in the loop, so the entries are
    // card, reply 1, reply 2.
    reveal->buttons.push_back(card->AddComponent<host::CanvasGroup>());

    host::Label* labels[2] = {};
    host::Button* buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        Object* b = Object::Create(i == 0 ? "Choice1" : "Choice2", choices);
        b->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        b->transform()->SetPivot({0, 0});
        // A starting size with the origin at the bottom left; the resizer added below gets the
        // flag and index it needs to set the real one.
        b->transform()->SetSizeDelta({400, 140});
        // Alike, so neither reply looks like the one the phone suggests.
        auto* bg = b->AddComponent<host::Image>();
        bg->SetColor(Palette::Accent);
        bg->SetCornerRadius(28);
        Object* text = Object::Create("Label", b);
        // Leaves 28 at the sides and 14 above and below, so a button of 400 by 140 has 344 by 112
        // for its text.
        Stretch(text, 28, 14, 28, 14);
        auto* label = text->AddComponent<host::Label>();
        label->SetFontSize(44);
        label->SetFontStyle(host::FontStyles::Bold);
        label->SetColor(Palette::TextOnColour);
        label->SetAlignment(host::TextAlignment::Center);
        label->SetEnableWordWrapping(true);
        // Long replies shrink from 44 down to 26 and wrap before that limit matters. Each label
        // works this out for itself, which is why both are given to ChoiceFontMatch after the
        // loop.
        label->SetEnableAutoSizing(true);
        label->SetFontSizeMin(26);
        label->SetFontSizeMax(44);
        label->SetFollowsUserTextScale(true);  // replies are read like the messages
        label->raycastTarget = false;
        auto* resizer = b->AddComponent<ResizeChoiceButtons>();
        resizer->button = true;
        resizer->index = i;
        // Spoken ahead of the reply's own text, so the space after the colon is needed to keep the
        // two apart.
        b->AddComponent<host::Accessible>()->prefix = i == 0 ? _("Reply 1 of 2: ") : _("Reply 2 of 2: ");
        auto* button = b->AddComponent<host::Button>();
        // The panel's fade shows their state; no grey wash while it opens.
        button->colors.disabledColor = Color::White();
        // The index is captured by value. The loop variable is gone by the time of a tap, and each
        // button has to report its own number, 0 or 1.
        button->onClick.AddListener([ref = host::Ref<TextProgression>(prog), i] {
            if (auto* p = ref.Get()) p->ProcessChoice(i);
        });
        // Replies can't be tapped until one is due, although the buttons exist from the start.
        button->SetInteractable(false);
        reveal->buttons.push_back(b->AddComponent<host::CanvasGroup>());
        labels[i] = label;
        buttons[i] = button;
    }
    auto* fonts = choices->AddComponent<ChoiceFontMatch>();
    fonts->labels[0] = labels[0];
    fonts->labels[1] = labels[1];
    // The progression numbers its fields from 1 while the arrays and ProcessChoice count from 0:
    // choiceText1 and choiceButton1 belong to index 0.
    prog->choiceText1 = labels[0];
    prog->choiceText2 = labels[1];
    prog->choiceButton1 = buttons[0];
    prog->choiceButton2 = buttons[1];
    reveal->panel = panel->transform();
    reveal->visualizer = view;
    // The reveal and the view of the messages are given the same panel, so the list can make room
    // for exactly what is opened.
    view->panel = panel->transform();

    // Lives on the scene's root and not in the UI, and reaches the panel's sizing through the
    // pointer set here.
    auto* resizer = sceneRoot->AddComponent<PanelResizer>();
    resizer->rcb = panelResizer;
}

// Builds the conversation page and joins its parts. List, view and progression come first because
// the header and the reply area are given pointers to them. The page is laid over the contacts
// page, which was built before it.
TextProgression* BuildConversationPage(Object* ui, TextViewController* views) {
    Object* page = Object::Create("ConversationPage", ui);
    page->transform()->Stretch();
    // Opaque and tappable, so the contacts page under it takes no taps.
    page->AddComponent<host::Image>()->SetColor(Palette::Background);

    Object* list = nullptr;
    host::ScrollRect* scroll = ScrollView(page, &list);
    list->SetName("Messages");
    // View, progression and bubble manager share the list object, so the bubbles they deal with
    // are children of the object they sit on.
    auto* view = list->AddComponent<TextVisualizer>();
    auto* prog = list->AddComponent<TextProgression>();
    list->AddComponent<BubbleManager>();

    Object* typing = Object::Create("TypingIndicator", list);
    typing->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Pivot on the list's centre line: mirrored for the player it lands on the right side. At rest
    // it has moved in by the view's indent, which is the bubbles' edge space, so half a page from
    // the pivot puts its outer edge in line with the bubbles'.
    const float fromCentre = kPageW / 2;
    // 540 / 168 is about 3.21, so the pivot lies far outside the indicator, 540 from its left
    // edge. Turning it over by a negative scale therefore moves it to the other side of the page
    // and not just in place.
    typing->transform()->SetPivot({fromCentre / kTypingW, 1});
    typing->transform()->SetSizeDelta({kTypingW, kTypingH});
    // White keeps the drawing's own colours and an alpha of 0 keeps it unseen, though the object
    // is active and ready to be faded in.
    Svg(typing, "typing_bubble", Color::White().WithAlpha(0));

    view->scroll = scroll;
    // 1080 / 96 = 11.25. Dividing a page's width by it gives the indicator's height, so the
    // proportion holds at other widths.
    view->typingBubbleSizeConstant = kPageW / kTypingH;
    view->panelCollapseTime = 0.3f;

    // A prefab's builder receives just the parent, so these two small functions fix which side is
    // speaking. The same builder makes both kinds of bubble.
    prog->sentText = host::Prefab{"SentText", [](Object* parent) { return BuildBubble(parent, true); }};
    prog->receivedText =
        host::Prefab{"ReceivedText", [](Object* parent) { return BuildBubble(parent, false); }};
    view->dayDivider = host::Prefab{"DayDivider", BuildDayDivider};
    // Must match the height BuildDayDivider gives the heading, or the bubbles after it would be
    // placed too high or too low.
    view->dayDividerHeight = kDayDividerH;
    prog->typingBubble = typing->transform();
    prog->typingBubbleAppearTime = 0.25f;
    prog->bubbleDisappearTime = 1.1f;
    prog->screenTravelTime = 8.f;
    // Read once while the scene is built; conversations use this copy and do not go back to the
    // database.
    prog->textingProfiles = TypingSpeeds();
    prog->textVisualizer = view;

    // Header and reply area are created after the scroll view, so both lie over the messages.
    Object* header = BuildHeader(page, prog, views);
    // The view has two separate fields whose names differ in the first letter alone. Both get the
    // same transform.
    view->header = header->transform();
    view->Header = header->transform();
    BuildChoices(page, prog, view, ui->parent());

    // With these two the view controller has the page to move and the progression to run in it.
    views->TextProgTrans = page->transform();
    views->TextProg = prog;
    return prog;
}

}  // namespace

// Builds the whole scene. The four components on the root are created first because the page
// builders need them, and the app controller is wired at the end, when both pages exist.
void BuildTextAppScene() {
    Object* root = Object::Create("TextApp");
    auto* app = root->AddComponent<TextAppController>();
    auto* store = root->AddComponent<TextDataManager>();
    auto* queue = root->AddComponent<TextMsgObjManager>();
    auto* views = root->AddComponent<TextViewController>();
    views->m_lerpSpeed = 14;
    views->m_lerpThreshold = 0.997f;

    Object* ui = Object::Create("TextAppUI", root);
    ui->transform()->Stretch();
    // The order of these two calls decides which page lies on top: contacts first, the
    // conversation over them.
    views->ContactsController = BuildContactsPage(ui);
    // The returned progression isn't needed here, as the builder has already stored it in the view
    // controller.
    BuildConversationPage(ui, views);

    app->AppInfo = AppDescriptors::Make(Utility::Text);
    app->RootUI = ui->transform();
    app->TextDataManager = store;
    app->TextMsgObjManager = queue;
    app->TextViewController = views;
    app->TextObtainedCount = 60;
    // Out of sight until the window takes it in.
    ui->SetActive(false);
}

// Stores the builder under the text app's scene name; nothing is created until that scene is
// loaded.
void RegisterTextAppScene() { host::SceneManager::Register(AppDescriptors::kTextScene, BuildTextAppScene); }
