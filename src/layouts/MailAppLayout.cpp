/*
 * Assembles the mail scene: a root object carrying the controller, the stores and the page
 * controller, and a screen holding the inbox page with the thread page over it. Inbox rows and
 * message cards are given as prefabs, from which the views can make as many as they need. Taps are
 * forwarded to the slot, the thread view or the page controller, so the builders hold no behaviour
 * of their own. The page controller has to exist before the thread page, whose back button calls
 * it.
 */
#include "layouts/MailAppLayout.h"

#include <string>

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailContentControl.h"
#include "apps/mail/EmailContentView.h"
#include "apps/mail/EmailDataManager.h"
#include "apps/mail/EmailExecutionManager.h"
#include "apps/mail/EmailListView.h"
#include "apps/mail/EmailSlotControl.h"
#include "apps/mail/EmailViewController.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/Accessible.h"
#include "host/ui/BackControl.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "shell/RowDivider.h"

using namespace LayoutKit;
using host::Object;

namespace {

// The app window's content area.
constexpr float kW = 1080;
constexpr float kRowH = 216;           // inbox rows: sender, subject and preview
constexpr float kHeaderH = 168;        // the thread's bar with back and subject
// Holds a prompt and two buttons of 112: the first spans 84 to 196, the second 212 to 324, which
// leaves 28 below. Change it together with the positions in BuildOptions.
constexpr float kOptionsH = 352;       // the two reply choices
constexpr float kReplyWindowH = 1000;  // the reply sheet, up from the bottom

// Pages and the reply sheet move by the same rule as every slide of the phone.
constexpr float kPageLerpSpeed = 10, kPageLerpThreshold = 0.997f;
constexpr float kReplyLerpSpeed = 10, kReplyLerpThreshold = 0.997f;

// Copied into each inbox row, which starts out with the first colour.
const host::Color kAvatarColours[] = {host::Color::Hex(0x22B07D), host::Color::Hex(0x3B7CF0),
                                      host::Color::Hex(0xF0564A), host::Color::Hex(0x4C59D6),
                                      host::Color::Hex(0xF59E2B), host::Color::Hex(0x8A63D2)};
// Dims the thread behind the reply sheet and takes the taps meant for it.
const host::Color kCover = host::Color::Hex(0x0B1220, 0.45f);

// `y` is the line's top edge, so a line on the bottom edge of its parent needs the parent's height
// less 1.5: 166.5 in the 168-high header.
Object* Divider(Object* parent, float x, float y, float w) {
    Object* line = Box("Divider", parent, x, y, w, 1.5f);
    line->AddComponent<host::Image>()->SetColor(Palette::Divider);
    return line;
}

// A 112 × 112 hit area with a 48 glyph in its middle.
Object* GlyphButton(const std::string& name, Object* parent, const std::string& svg, float x, float y,
                    host::Color tint) {
    Object* hit = Box(name, parent, x, y, 112, 112);
    Face(hit, host::Color::Clear());
    Picture("Glyph", hit, svg, 32, 32, 48, 48, tint);
    return hit;
}

// One inbox row.
Object* BuildSlot(Object* parent) {
    Object* row = Object::Create("EmailSlot", parent);
    // The layout element on the next line is what a column reads; this size gives the row its
    // dimensions apart from a column.
    row->transform()->SetSizeDelta({kW, kRowH});
    Height(row, kRowH);
    Face(row, Palette::Surface);
    auto* slot = row->AddComponent<EmailSlotControl>();
    slot->Avatar = Picture("Avatar", row, "circle", 48, 52, 112, 112, kAvatarColours[0]);
    // A child of the avatar, with the same 112 × 112 size, so the letters stay centred on the
    // disc.
    slot->Initials = Text("Initials", slot->Avatar->gameObject(), "", 0, 0, 112, 112,
                          {44, true, Palette::TextOnColour, host::TextAlignment::Center});
    slot->AvatarColours.assign(std::begin(kAvatarColours), std::end(kAvatarColours));
    slot->m_sender = Text("Sender", row, "", 192, 28, 770, 56, {44, true, Palette::TextPrimary});
    // Without a date the sender may run from 192 to 962. With one it must end at 752, short of the
    // date box that starts at 770.
    slot->senderWidth = 770, slot->senderWidthWithDate = 560;
    slot->m_date = Text("Date", row, "", 770, 30, 200, 52,
                        {36, false, Palette::TextSecondary, host::TextAlignment::Right});
    // Hidden at first, matching the wider sender box; a row that shows its date must also use the
    // narrower width.
    slot->m_date->gameObject()->SetActive(false);
    slot->UnreadDotMark =
        Picture("UnreadDot", row, "typing_dot", 996, 44, 28, 28, Palette::Accent)->gameObject();
    slot->m_subject = Text("Subject", row, "", 192, 90, 840, 52, {40, false, Palette::TextPrimary});
    slot->m_preview = Text("Preview", row, "", 192, 148, 840, 48, {38, false, Palette::TextSecondary});
    // Starts at 192, in line with the text, and runs to the right edge. The row hands it to
    // RowDivider, since the list puts no space between rows.
    row->AddComponent<RowDivider>()->divider = Divider(row, 192, kRowH - 1.5f, kW - 192);
    // The type is written out because a lambda can't be deduced as a function pointer. It must
    // capture nothing, which is why the slot arrives as its argument.
    OnTap<EmailSlotControl>(row, slot, [](EmailSlotControl* s) { s->OnClick(); });
    return row;
}

// One e-mail of an open thread: a card with who wrote to whom over the text.
Object* BuildBlock(Object* parent) {
    Object* card = Object::Create("EmailBlock", parent);
    // Takes no taps, so touches on a card fall through to the scrolling viewport.
    Face(card, Palette::Surface, 28, false);
    Column(card, {40, 40, 36, 44}, 4);
    auto* block = card->AddComponent<EmailContentControl>();
    block->SenderColour = Palette::TextPrimary;
    block->PlayerColour = Palette::Accent;
    block->FromWhom = FlowText("FromWhom", card, {44, true, Palette::TextPrimary});
    block->ToWhom = FlowText("ToWhom", card, {36, false, Palette::TextSecondary});
    block->When = FlowText("When", card, {34, false, Palette::TextSecondary});
    block->When->gameObject()->SetActive(false);
    // A spacer row: its 20 plus the column's spacing of 4 on either side puts 28 between the
    // address lines and the body.
    Height(Object::Create("Gap", card), 20);
    // The empty alignment is a placeholder that FlowText ignores; the final false is what lets the
    // body wrap.
    block->Content = FlowText("Content", card, {46, false, Palette::TextPrimary, {}, false}, 14);
    return card;
}

EmailListView* BuildListPage(Object* screen) {
    Object* page = Object::Create("ListPage", screen);
    page->transform()->Stretch();
    Face(page, Palette::Background);
    auto* list = page->AddComponent<EmailListView>();

    Object* view = Object::Create("Scroll", page);
    view->transform()->Stretch();
    host::ScrollRect* scroll = ScrollColumn(view, "Slots", {}, 0);
    // The view adds its rows to this column, which has neither padding nor spacing, so they run
    // edge to edge.
    list->emailSlotsContainer = scroll->content;
    list->SlotTemplate = host::Prefab{"EmailSlot", BuildSlot};

    // Made after the scroll view, so it lies over the list. It has no face, and its picture and
    // caption ignore taps, so it doesn't block scrolling.
    Object* empty = Box("EmptyNotice", page, 0, 0, kW, 1200);
    Picture("Glyph", empty, "app_mail", 444, 560, 192, 192);
    Text("Caption", empty, _("No e-mails yet"), 0, 800, kW, 60,
         {40, false, Palette::TextTertiary, host::TextAlignment::Center});
    list->EmptyNotice = empty;
    return list;
}

void BuildHeader(Object* page, EmailContentView* view, EmailViewController* pages) {
    Object* header = Object::Create("Header", page);
    Height(header, kHeaderH);
    Face(header, Palette::Surface);
    Object* back = GlyphButton("Back", header, BackGlyph(), 16, 28, Palette::Accent);
    // Goes to the page controller rather than the thread view, because leaving a thread means
    // moving between pages.
    OnTap<EmailViewController>(back, pages, [](EmailViewController* c) { c->BackToListView(); });
    back->AddComponent<host::BackControl>();
    view->Subject = Text("Subject", header, "", 136, 16, 896, 136,
                         {46, true, Palette::TextPrimary, host::TextAlignment::Left, false});
    // The subject may wrap, and the shared style adds an ellipsis to single-line text alone, so it
    // is set here for subjects too long for the 136-high box.
    view->Subject->SetOverflowMode(host::TextOverflowModes::Ellipsis);
    Divider(header, 0, kHeaderH - 1.5f, kW);
}

// Both choices look alike: neither reply is the one the phone suggests.
host::Label* OptionButton(const std::string& name, Object* panel, float y, EmailContentView* view,
                          void (*action)(EmailContentView*)) {
    Object* button = Box(name + "Button", panel, 48, y, kW - 96, 112);
    Face(button, Palette::Accent, 28);
    OnTap<EmailContentView>(button, view, action);
    // Spoken position of the choice. Any name other than "Option1" is announced as the second
    // reply, so a new or renamed button needs a change here.
    button->AddComponent<host::Accessible>()->prefix =
        name == "Option1" ? _("Reply 1 of 2: ") : _("Reply 2 of 2: ");
    // The button is 984 wide and the label 920, leaving 32 on each side. The text is a single
    // line, so a long reply ends in an ellipsis.
    host::Label* label = Text(name, button, "", 32, 0, kW - 160, 112,
                              {44, true, Palette::TextOnColour, host::TextAlignment::Center});
    label->SetFollowsUserTextScale(true);  // replies are read like the mail
    return label;
}

void BuildOptions(Object* page, EmailContentView* view) {
    Object* panel = Object::Create("ReplyOptionPanel", page);
    Height(panel, kOptionsH);
    Face(panel, Palette::Surface);
    Divider(panel, 0, 0, kW);
    Text("Prompt", panel, _("Choose your reply"), 48, 28, 700, 44, {34, true, Palette::TextSecondary});
    // The number passed to OnClick tells the view which reply was chosen, and must match the label
    // stored beside it.
    view->Option1 = OptionButton("Option1", panel, 84, view, [](EmailContentView* v) { v->OnClick(1); });
    view->Option2 = OptionButton("Option2", panel, 212, view, [](EmailContentView* v) { v->OnClick(2); });
    view->ReplyOptionPanel = panel->transform();
}

void BuildReplyWindow(Object* page, EmailContentView* view) {
    Object* cover = Object::Create("BackPanel", page);
    cover->transform()->Stretch();
    // The page is itself a column. Without this, the cover and the sheet below would be stacked as
    // rows under the reply options instead of lying over the page.
    IgnoreLayout(cover);
    Face(cover, kCover);
    view->BackPanel = cover->transform();

    Object* sheet = Object::Create("ReplyWindow", page);
    sheet->AddComponent<host::Modal>();
    IgnoreLayout(sheet);
    host::RectTransform* rt = sheet->transform();
    // Attached to the page's bottom edge with its pivot at the bottom, so y = 0 is the fully
    // raised position; at -1000 the sheet would lie just below the edge.
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, kReplyWindowH});
    rt->SetAnchoredPosition({0, 0});
    Face(sheet, Palette::Surface, 40);
    // Only the top corners are round: the sheet stands on the screen's bottom edge, and round
    // bottom corners would let the dimmed page show through beside it.
    Face(Box("SquareFoot", sheet, 0, kReplyWindowH - 80, kW, 80), Palette::Surface, 0, false);
    view->ReplyWindow = rt;

    // Words rather than a chevron: a back arrow here reads as "back to the inbox".
    Object* cancel = Box("Back", sheet, 16, 24, 200, 112);
    Face(cancel, host::Color::Clear());
    // The caption box is fixed at 168 wide, so a longer translation is set smaller, down to 28,
    // before it is cut.
    ShrinksToFit(Text("Caption", cancel, P_("mail reply", "Cancel"), 32, 0, 168, 112,
                      {40, false, Palette::Accent, host::TextAlignment::Left}));
    OnTap<EmailContentView>(cancel, view, [](EmailContentView* v) { v->OnBack(); });
    cancel->AddComponent<host::BackControl>();
    Text("Title", sheet, P_("mail reply", "Reply"), 200, 44, kW - 400, 72,
         {46, true, Palette::TextPrimary, host::TextAlignment::Center});
    // Its middle is at 36 + 44 = 80, level with the middles of Cancel (24 + 56) and the title (44
    // + 36), halfway down the 160-high bar that the divider closes.
    Object* send = Box("Send", sheet, 808, 36, 224, 88);
    Face(send, Palette::Accent, 44);
    OnTap<EmailContentView>(send, view, [](EmailContentView* v) { v->OnSend(); });
    Picture("Glyph", send, "send", 36, 22, 44, 44, Palette::TextOnColour);
    ShrinksToFit(Text("Caption", send, P_("mail reply", "Send"), 92, 0, 112, 88,
                      {40, true, Palette::TextOnColour, host::TextAlignment::Left}));
    Divider(sheet, 0, 160, kW);

    view->ReplyToWhom =
        Text("ReplyToWhom", sheet, "", 48, 188, kW - 96, 52, {40, false, Palette::TextSecondary});
    Divider(sheet, 48, 264, kW - 96);
    // Starts at 296 and is 660 high, ending at 956, which leaves 44 above the sheet's bottom edge.
    // The height follows kReplyWindowH.
    view->ReplyContent = Text("ReplyContent", sheet, "", 48, 296, kW - 96, kReplyWindowH - 340,
                              {46, false, Palette::TextPrimary, host::TextAlignment::TopLeft, false});
    view->ReplyContent->SetLineSpacing(14);
    view->ReplyToWhom->SetFollowsUserTextScale(true);
    view->ReplyContent->SetFollowsUserTextScale(true);
}

EmailContentView* BuildContentPage(Object* screen, EmailViewController* pages) {
    Object* page = Object::Create("ContentPage", screen);
    page->transform()->Stretch();
    // Opaque to taps too: the inbox lies beneath.
    Face(page, Palette::Background);
    Column(page, {}, 0);
    auto* view = page->AddComponent<EmailContentView>();
    // These drive the view's own movement, that of the reply sheet; the page slide has its pair on
    // the page controller.
    view->m_lerpSpeed = kReplyLerpSpeed;
    view->m_lerpThreshold = kReplyLerpThreshold;

    // Creation order matters from here on: header, scroll and options become the column's rows
    // from top to bottom, and the reply window comes last so that it covers them.
    BuildHeader(page, view, pages);
    Object* scrollView = Object::Create("MainScroll", page);
    // The header and options have fixed heights, and the thread takes what remains: a page 2000
    // high leaves 2000 - 168 - 352 = 1480.
    scrollView->AddComponent<host::LayoutElement>()->flexibleHeight = 1;
    view->MainScroll = ScrollColumn(scrollView, "Blocks", {40, 40, 40, 56}, 32);
    view->EmailContentContainer = view->MainScroll->content;
    view->BlockTemplate = host::Prefab{"EmailBlock", BuildBlock};
    BuildOptions(page, view);
    BuildReplyWindow(page, view);
    return view;
}

}  // namespace

void BuildMailApp() {
    Object* root = Object::Create("MailApp");
    auto* app = root->AddComponent<EmailAppController>();
    app->SetAppInfo(AppDescriptors::Make(Utility::Mail));
    app->EmailDataManager = root->AddComponent<EmailDataManager>();
    app->EmailExeManager = root->AddComponent<EmailExecutionManager>();
    // On the root, not the screen: the page slide must not end when the window blinks off and on.
    auto* pages = root->AddComponent<EmailViewController>();
    pages->m_lerpSpeed = kPageLerpSpeed;
    pages->m_lerpThreshold = kPageLerpThreshold;
    app->EmailViewController = pages;

    // Made by hand rather than with AppScreen because each page brings its own opaque background.
    // RootUI therefore has to be set here, before HideScreenUntilWindowed reads it.
    Object* screen = Object::Create("Screen", root);
    screen->transform()->Stretch();
    app->RootUI = screen->transform();
    // The inbox goes first so that the thread page, added after it, lies on top.
    pages->EmailListView = BuildListPage(screen);
    pages->EmailContentView = BuildContentPage(screen, pages);
    HideScreenUntilWindowed(app);
}

// Hands over the builder without running it; the objects are made when the scene is loaded.
void RegisterMailAppScene() { host::SceneManager::Register(AppDescriptors::kMailScene, BuildMailApp); }
